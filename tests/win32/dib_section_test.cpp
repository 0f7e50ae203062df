// DIB sections as GetObjectA describes them.
#include "gdi_test.h"

#include <cstdlib>

namespace {

struct DibCase {
    int width, height;
    DibFormat format;
    LONG stride;  // rows are padded to 32 bits
};

class DibSectionTest : public GdiTest, public ::testing::WithParamInterface<DibCase> {};

TEST_P(DibSectionTest, DescribesItsLayoutAndBits) {
    const DibCase& c = GetParam();
    Dib dib = NewDib(c.width, c.height, c.format);

    EXPECT_EQ(GetObjectA(dib.handle, 0, nullptr), int(sizeof(BITMAP)));
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(dib.handle, sizeof section, &section), int(sizeof section));
    EXPECT_EQ(section.dsBm.bmWidth, c.width);
    EXPECT_EQ(section.dsBm.bmHeight, c.height);
    EXPECT_EQ(section.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(section.dsBm.bmBitsPixel, c.format.bitsPerPixel);
    EXPECT_EQ(section.dsBm.bmBits, dib.bits);
    EXPECT_EQ(section.dsBmih.biWidth, c.width);
    EXPECT_EQ(std::labs(section.dsBmih.biHeight), c.height);
    EXPECT_EQ(section.dsBmih.biBitCount, c.format.bitsPerPixel);
    EXPECT_EQ(section.dsBmih.biCompression, DWORD(BI_RGB));

    BITMAP bitmap{};
    ASSERT_EQ(GetObjectA(dib.handle, sizeof bitmap, &bitmap), int(sizeof bitmap));
    EXPECT_EQ(bitmap.bmBits, dib.bits);
    EXPECT_TRUE(DeleteObject(dib.handle));
}

INSTANTIATE_TEST_SUITE_P(Formats, DibSectionTest,
                         ::testing::Values(DibCase{5, 3, {24, true}, 16}, DibCase{5, 3, {24, false}, 16},
                                           DibCase{4, 7, {24, false}, 12}, DibCase{5, 3, {32, true}, 20},
                                           DibCase{1, 9, {32, false}, 4}));

TEST_F(GdiTest, CreateDIBSectionRefusesAMissingHeader) {
    void* bits = &bits;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

}  // namespace
