// StandardToolbarItem: its data, its setter, and its bitmap drawn unscaled.
#include "toolbar_test.h"

#ifndef _WIN32
#include <kivo_win32_resources.h>
#endif

namespace kivotest {
namespace {

const uint32_t kWhite = 0xFFFFFFFF;

simhost::Pixels BitmapPixels(int id) {
    std::string path = std::string(KIVO_SOURCE_DIR) + "/platform/simhost/resources/" + std::to_string(id) + ".bmp";
    HeldObject picture(simhost::LoadPicture(path));
    EXPECT_NE(picture.get(), nullptr) << path;
    return picture.get() ? *simhost::PictureOf(picture) : simhost::Pixels();
}

// Every pixel of the window is the bitmap's inside the destination and
// untouched (white) outside it.
void ExpectBitmapAt(const simhost::Pixels& window, const simhost::Pixels& bitmap, int x0, int y0, int width,
                    int height) {
    int wrong = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            bool inside = x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
            uint32_t expected = inside ? (bitmap.At(x - x0, y - y0) | 0xFF000000) : kWhite;
            if (window.At(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << window.At(x, y) << " not "
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

class StandardToolbarItemTest : public ToolbarTest {};

TEST_F(StandardToolbarItemTest, ConstructorSetsTheDefaults) {
    HeldObject item(NewItem("StandardToolbarItem"));
    EXPECT_TRUE(simhost::GetProperty(item, "Enabled").boolean);
    EXPECT_EQ(simhost::InstanceDataOf(item)[4], 1) << "the Enabled byte is 1";
    EXPECT_EQ(simhost::GetProperty(item, "Type").integer, 1);
    EXPECT_EQ(simhost::GetProperty(item, "IdentifierOther").string, nullptr);
    EXPECT_EQ(simhost::CallMethod(item, "Handle").integer, 0);
}

TEST_F(StandardToolbarItemTest, EnabledSetterStoresTheLowByteWithoutRedraw) {
    HeldObject item(NewItem("StandardToolbarItem"));
    simhost::SetProperty(item, "Enabled", simhost::Value::Bool(false));
    EXPECT_FALSE(simhost::GetProperty(item, "Enabled").boolean);
    EXPECT_EQ(simhost::InstanceDataOf(item)[4], 0);
    simhost::SetProperty(item, "Enabled", simhost::Value::Bool(true));
    EXPECT_EQ(simhost::InstanceDataOf(item)[4], 1);
    EXPECT_EQ(simhost::InvalidationCount(item), 0);
}

TEST_F(StandardToolbarItemTest, DestructorReleasesIdentifierOther) {
    HeldString identifier("com.example.custom");
    HostObject item = NewItem("StandardToolbarItem");
    simhost::SetProperty(item, "IdentifierOther", simhost::Value::Str(identifier));
    EXPECT_EQ(simhost::ReferenceCount(identifier.get()), 2);
    simhost::DestroyControl(item);
    EXPECT_EQ(simhost::ReferenceCount(identifier.get()), 1);
}

struct TypeCase {
    int32_t type;
    int bitmapId;
};

class StandardItemBitmap : public StandardToolbarItemTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(StandardItemBitmap, DrawsTheBitmapOfItsTypeUnscaledAboveTheLowestEightPixels) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(10, 20, 50, 60)));
    simhost::SetProperty(item, "Type", simhost::Value::Int(GetParam().type));
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), BitmapPixels(GetParam().bitmapId), 20, 10, 40, 32);
}

INSTANTIATE_TEST_SUITE_P(Types, StandardItemBitmap,
                         ::testing::Values(TypeCase{0, 304}, TypeCase{1, 305}, TypeCase{2, 306}, TypeCase{3, 307},
                                           TypeCase{4, 304}, TypeCase{5, 304}, TypeCase{6, 304}, TypeCase{-1, 304},
                                           TypeCase{INT32_MIN, 304}));

TEST_F(StandardToolbarItemTest, BoundsSmallerThanTheBitmapShowItsTopLeftCorner) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(5, 7, 25, 37)));  // 30 x 20
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), BitmapPixels(305), 7, 5, 30, 12);
}

TEST_F(StandardToolbarItemTest, DrawsNothingInsideABuiltApplication) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(10, 20, 50, 60)));
    settings().inRuntime = true;
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
}

// An item with no area shows nothing and makes no GDI call: GDI would
// mirror a copy of negative extent.
TEST_F(StandardToolbarItemTest, EmptyOrInvertedBoundsPaintNothing) {
    for (HostRect bounds : {Rect(10, 10, 10, 10), Rect(10, 10, 18, 30), Rect(50, 60, 10, 20), Rect(10, 20, 50, 20),
                            Rect(10, 60, 50, 20), Rect(10, 20, 12, 60)}) {
        HeldObject item(NewItem("StandardToolbarItem", bounds));
        simhost::DrawControl(item);
    }
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
    EXPECT_EQ(simhost::GdiCalls(), 0);
}

TEST_F(StandardToolbarItemTest, BoundsOutsideTheWindowPaintNothing) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(-20, -20, -5, -5)));
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
}

struct ThinCase {
    HostRect bounds;
    int x, y, width, height;  // the destination
};

class ThinBounds : public StandardToolbarItemTest, public ::testing::WithParamInterface<ThinCase> {};

TEST_P(ThinBounds, PaintOneColumnOrRowOfTheBitmap) {
    HeldObject item(NewItem("StandardToolbarItem", GetParam().bounds));
    simhost::DrawControl(item);
    const ThinCase& c = GetParam();
    ExpectBitmapAt(simhost::ReadPixels(window_), BitmapPixels(305), c.x, c.y, c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ThinBounds,
                         ::testing::Values(ThinCase{Rect(10, 20, 50, 21), 20, 10, 1, 32},
                                           ThinCase{Rect(10, 20, 19, 60), 20, 10, 40, 1}));

TEST_F(StandardToolbarItemTest, BoundsPartlyOutsideTheWindowAreClipped) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(70, 100, 110, 140)));
    simhost::DrawControl(item);
    simhost::Pixels window = simhost::ReadPixels(window_);
    simhost::Pixels bitmap = BitmapPixels(305);
    EXPECT_EQ(window.At(100, 70), bitmap.At(0, 0) | 0xFF000000);
    EXPECT_EQ(window.At(119, 89), bitmap.At(19, 19) | 0xFF000000);
}

TEST_F(StandardToolbarItemTest, WithoutGraphicsNothingIsDrawn) {
    HeldObject item(NewItem("StandardToolbarItem", Rect(10, 20, 50, 60)));
    const ControlBehaviour* behaviour = simhost::FindControl("StandardToolbarItem")->behaviour;
    typedef void(KIVO_CALL * Draw)(HostObject, HostObject);
    reinterpret_cast<Draw>(behaviour->slot[kControlSlotDraw])(item, nullptr);
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
    EXPECT_EQ(simhost::GdiCalls(), 0) << "no GDI call without a device context";
}

TEST_F(StandardToolbarItemTest, WithoutTheDeviceContextEntryNothingIsDrawn) {
    simhost::MakeEntryMissing("KIVOGraphicsDC");
    HeldObject item(NewItem("StandardToolbarItem", Rect(10, 20, 50, 60)));
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
    EXPECT_EQ(simhost::GdiCalls(), 0) << "no GDI call without a device context";
}

#ifndef _WIN32
// Only the stand-in can take resources away from a running executable.
TEST_F(StandardToolbarItemTest, ABitmapThatCannotBeLoadedLeavesTheItemUnpainted) {
    KivoWin32ForgetExecutableBitmaps();
    HeldObject item(NewItem("StandardToolbarItem", Rect(10, 20, 50, 60)));
    simhost::DrawControl(item);
    ExpectBitmapAt(simhost::ReadPixels(window_), simhost::Pixels(), 0, 0, 0, 0);
}
#endif

}  // namespace
}  // namespace kivotest
