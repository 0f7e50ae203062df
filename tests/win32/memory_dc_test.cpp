// Memory DCs: their default bitmap, selection, and which deletions GDI allows.
#include "gdi_test.h"

namespace {

using MemoryDCTest = GdiTest;

TEST_F(MemoryDCTest, StartsWithTheOneByOneMonochromeBitmap) {
    HDC dc = NewMemoryDC();
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_NE(initial, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(initial, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBits, nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(MemoryDCTest, SelectObjectReturnsThePreviousBitmap) {
    HDC dc = NewMemoryDC();
    Dib first = NewDib(4, 4, {32, true});
    Dib second = NewDib(4, 4, {24, false});
    HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);

    EXPECT_EQ(SelectObject(dc, first.handle), initial);
    EXPECT_EQ(SelectObject(dc, second.handle), first.handle);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), second.handle);
    EXPECT_EQ(SelectObject(dc, initial), second.handle);

    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(first.handle));
    EXPECT_TRUE(DeleteObject(second.handle));
}

TEST_F(MemoryDCTest, ABitmapIsSelectedIntoOneDCAtATime) {
    Dib dib = NewDib(4, 4, {32, true});
    HDC owner = NewDibDC(dib);
    HDC other = NewMemoryDC();
    EXPECT_EQ(SelectObject(other, dib.handle), nullptr);
    EXPECT_EQ(GetCurrentObject(owner, OBJ_BITMAP), dib.handle);
    EXPECT_TRUE(DeleteDC(owner));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(dib.handle));
}

TEST_F(MemoryDCTest, DeleteObjectOfASelectedBitmapLeavesItInTheDC) {
    Dib dib = NewDib(2, 2, {32, true});
    dib.SetPixel(1, 1, RGB(10, 20, 30));
    HDC dc = NewMemoryDC();
    HGDIOBJ initial = SelectObject(dc, dib.handle);

    BOOL deleted = DeleteObject(dib.handle);
    if (!RunningUnderWine()) {
        EXPECT_FALSE(deleted);
    }
    EXPECT_EQ(GetObjectType(dib.handle), DWORD(OBJ_BITMAP));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), dib.handle);
    Dib probe = NewDib(1, 1, {24, true});
    HDC probeDC = NewDibDC(probe);
    EXPECT_TRUE(BitBlt(probeDC, 0, 0, 1, 1, dc, 1, 1, SRCCOPY));
    EXPECT_EQ(probe.Pixel(0, 0), RGB(10, 20, 30)) << "its pixels are still there";

    EXPECT_EQ(SelectObject(dc, initial), dib.handle);
    if (RunningUnderWine()) {
        EXPECT_EQ(GetObjectType(dib.handle), 0u) << "Wine deletes it once it is deselected";
    } else {
        EXPECT_TRUE(DeleteObject(dib.handle));
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(probeDC));
    EXPECT_TRUE(DeleteObject(probe.handle));
}

TEST_F(MemoryDCTest, DeleteDCReleasesItsBitmap) {
    Dib dib = NewDib(2, 2, {24, false});
    HDC dc = NewDibDC(dib);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_TRUE(DeleteObject(dib.handle));
}

TEST_F(MemoryDCTest, DeletingTheDefaultBitmapLeavesItInPlace) {
    HDC dc = NewMemoryDC();
    HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);
    EXPECT_TRUE(DeleteObject(initial)) << "it is a stock object";
    EXPECT_EQ(GetObjectType(initial), DWORD(OBJ_BITMAP));
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
