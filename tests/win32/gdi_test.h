// What every Windows API conformance test shares: handles that are audited at
// the end of each test, DIB sections with readable pixels, and the bitmaps
// that the test executable carries.
#ifndef KIVO_TESTS_WIN32_GDI_TEST_H
#define KIVO_TESTS_WIN32_GDI_TEST_H

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

// The bitmaps the host executable carries: every pixel is either the image's
// background or the colour of its mark.
struct ExecutableBitmap {
    unsigned id;
    COLORREF background;  // also the top-left corner
    COLORREF mark;
    int markX, markY;  // a pixel that lies on the mark
};
extern const ExecutableBitmap kExecutableBitmaps[4];

struct DibFormat {
    int bitsPerPixel;
    bool topDown;
};

struct Dib {
    HBITMAP handle;
    void* bits;
    int width, height;
    DibFormat format;

    COLORREF Pixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
    // The raw 32-bit word of a 32-bit DIB, reserved byte included.
    DWORD Word(int x, int y) const;
};

// Wine frees a selected bitmap when it is deselected instead of refusing to
// delete it; the tests say where they expect that.
bool RunningUnderWine();

class GdiTest : public ::testing::Test {
protected:
    // Ends each test by checking that every DC and bitmap it made is gone.
    void TearDown() override;

    HDC NewMemoryDC();
    Dib NewDib(int width, int height, DibFormat format);
    HBITMAP LoadExecutableBitmap(unsigned id);
    // A DIB section selected into a new memory DC.
    HDC NewDibDC(const Dib& dib);
    // Forgets a handle the test has handed back to GDI itself.
    void Track(HGDIOBJ handle) { made_.push_back(handle); }

private:
    std::vector<HGDIOBJ> made_;
};

#endif
