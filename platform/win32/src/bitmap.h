// Bitmaps with real pixel memory: device-dependent bitmaps (monochrome or the
// 32-bit format of the display) and DIB sections (24 or 32 bits, BI_RGB).
#ifndef KIVO_WIN32_SRC_BITMAP_H
#define KIVO_WIN32_SRC_BITMAP_H

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi_objects.h"

namespace kivo_win32 {

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb& other) const { return red == other.red && green == other.green && blue == other.blue; }
};

// Bits per pixel of a device-dependent bitmap that matches the display.
constexpr int kDisplayBitsPerPixel = 32;

struct Bitmap : GdiObject {
    static std::unique_ptr<Bitmap> NewDeviceBitmap(int width, int height, int bitsPerPixel);
    // Null when the header describes a layout this library does not draw.
    static std::unique_ptr<Bitmap> NewDibSection(const BITMAPINFOHEADER& header);

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;       // bytes from one row in memory to the next
    bool topDown = true;  // the first row in memory is the top row
    bool isDibSection = false;
    BITMAPINFOHEADER dibHeader{};  // as the caller described it; DIB sections only
    std::vector<std::uint8_t> bits;
    MemoryDC* selectedInto = nullptr;

    // y counts rows from the top, whatever the order of rows in memory.
    Rgb PixelAt(int x, int y) const;
    void SetPixel(int x, int y, Rgb colour);
    std::uint8_t* RowFromTop(int y);
    const std::uint8_t* RowFromTop(int y) const;

private:
    Bitmap() : GdiObject(ObjectKind::Bitmap) {}
};

// Whether a DIB header is one that NewDibSection accepts.
bool IsSupportedDibHeader(const BITMAPINFOHEADER& header);
// Bytes per row of a DIB: rows are padded to 32-bit boundaries.
int DibStride(int width, int bitsPerPixel);

}  // namespace kivo_win32

#endif
