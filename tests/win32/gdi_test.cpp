#include "gdi_test.h"

#include <cstdint>

#ifndef _WIN32
#include <kivo_win32_resources.h>
#include <unistd.h>

#include <string>
#endif

const ExecutableBitmap kExecutableBitmaps[4] = {
    {304, RGB(0xD8, 0xE4, 0xF4), RGB(0x2A, 0x4A, 0x7A), 30, 19},
    {305, RGB(0xE8, 0xE8, 0xE0), RGB(0x50, 0x50, 0x50), 23, 10},
    {306, RGB(0xE4, 0xF2, 0xE0), RGB(0x90, 0xB0, 0x88), 8, 6},
    {307, RGB(0xF6, 0xE8, 0xD8), RGB(0x8A, 0x4A, 0x10), 24, 19},
};

namespace {

std::uint8_t* PixelAddress(const Dib& dib, int x, int y) {
    int stride = (dib.width * dib.format.bitsPerPixel + 31) / 32 * 4;
    int row = dib.format.topDown ? y : dib.height - 1 - y;
    return static_cast<std::uint8_t*>(dib.bits) + row * stride + x * dib.format.bitsPerPixel / 8;
}

#ifndef _WIN32
// A Windows executable carries its bitmaps; here the build places them in
// bitmaps/ beside the test program, which registers them before any test.
class ExecutableBitmapRegistration : public ::testing::Environment {
public:
    void SetUp() override {
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        ASSERT_GT(length, 0);
        std::string directory(path, static_cast<std::size_t>(length));
        directory.erase(directory.rfind('/'));
        ASSERT_EQ(KivoWin32RegisterExecutableBitmapDirectory((directory + "/bitmaps").c_str()), 4);
    }
};
::testing::Environment* const kRegistration = ::testing::AddGlobalTestEnvironment(new ExecutableBitmapRegistration);
#endif

}  // namespace

COLORREF Dib::Pixel(int x, int y) const {
    GdiFlush();  // GDI may still be drawing into the section's memory
    const std::uint8_t* p = PixelAddress(*this, x, y);
    return RGB(p[2], p[1], p[0]);
}

void Dib::SetPixel(int x, int y, COLORREF colour) {
    GdiFlush();
    std::uint8_t* p = PixelAddress(*this, x, y);
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
    if (format.bitsPerPixel == 32) p[3] = 0;
}

DWORD Dib::Word(int x, int y) const {
    GdiFlush();
    const std::uint8_t* p = PixelAddress(*this, x, y);
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

bool RunningUnderWine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void GdiTest::TearDown() {
    for (HGDIOBJ handle : made_) EXPECT_EQ(GetObjectType(handle), 0u) << "left live: " << handle;
#ifndef _WIN32
    EXPECT_EQ(KivoWin32LiveObjectCount(), 0u);
#endif
}

HDC GdiTest::NewMemoryDC() {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    Track(dc);
    return dc;
}

Dib GdiTest::NewDib(int width, int height, DibFormat format) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = format.topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(format.bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    Dib dib{nullptr, nullptr, width, height, format};
    dib.handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &dib.bits, nullptr, 0);
    EXPECT_NE(dib.handle, nullptr);
    EXPECT_NE(dib.bits, nullptr);
    Track(dib.handle);
    return dib;
}

HBITMAP GdiTest::LoadExecutableBitmap(unsigned id) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (bitmap != nullptr) Track(bitmap);
    return bitmap;
}

HDC GdiTest::NewDibDC(const Dib& dib) {
    HDC dc = NewMemoryDC();
    EXPECT_NE(SelectObject(dc, dib.handle), nullptr);
    return dc;
}
