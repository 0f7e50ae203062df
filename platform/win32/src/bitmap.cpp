#include "bitmap.h"

#include <cstdlib>

namespace kivo_win32 {
namespace {

// Large enough for any toolbar or picture, small enough that sizes stay in int.
constexpr long kMaxDimension = 1 << 14;

// Device-dependent rows are padded to 16-bit boundaries, DIB rows to 32-bit ones.
int DeviceStride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 15) / 16 * 2; }

// A monochrome pixel is 1 for white and 0 for black, the first pixel in the
// most significant bit; the two colours are the defaults of a DC's
// background and text colours, through which GDI converts to and from colour.
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBlack{0, 0, 0};

std::unique_ptr<Bitmap> Allocate(Bitmap* bitmap, int width, int height, int bitsPerPixel, int stride) {
    std::unique_ptr<Bitmap> owned(bitmap);
    owned->width = width;
    owned->height = height;
    owned->bitsPerPixel = bitsPerPixel;
    owned->stride = stride;
    owned->bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    return owned;
}

}  // namespace

int DibStride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

bool IsSupportedDibHeader(const BITMAPINFOHEADER& header) {
    long height = header.biHeight;
    return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biWidth > 0 && header.biWidth <= kMaxDimension &&
           height != 0 && height >= -kMaxDimension && height <= kMaxDimension && header.biPlanes == 1 &&
           (header.biBitCount == 24 || header.biBitCount == 32) && header.biCompression == BI_RGB;
}

std::unique_ptr<Bitmap> Bitmap::NewDeviceBitmap(int width, int height, int bitsPerPixel) {
    return Allocate(new Bitmap, width, height, bitsPerPixel, DeviceStride(width, bitsPerPixel));
}

std::unique_ptr<Bitmap> Bitmap::NewDibSection(const BITMAPINFOHEADER& header) {
    if (!IsSupportedDibHeader(header)) return nullptr;
    int width = static_cast<int>(header.biWidth);
    int height = static_cast<int>(std::labs(header.biHeight));
    std::unique_ptr<Bitmap> bitmap =
        Allocate(new Bitmap, width, height, header.biBitCount, DibStride(width, header.biBitCount));
    bitmap->topDown = header.biHeight < 0;
    bitmap->isDibSection = true;
    bitmap->dibHeader = header;
    bitmap->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
    return bitmap;
}

std::uint8_t* Bitmap::RowFromTop(int y) {
    return bits.data() + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
}

const std::uint8_t* Bitmap::RowFromTop(int y) const {
    return bits.data() + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
}

Rgb Bitmap::PixelAt(int x, int y) const {
    const std::uint8_t* row = RowFromTop(y);
    if (bitsPerPixel == 1) return (row[x / 8] & (0x80 >> (x % 8))) ? kWhite : kBlack;
    const std::uint8_t* pixel = row + x * (bitsPerPixel / 8);
    return Rgb{pixel[2], pixel[1], pixel[0]};
}

void Bitmap::SetPixel(int x, int y, Rgb colour) {
    std::uint8_t* row = RowFromTop(y);
    if (bitsPerPixel == 1) {
        std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
        if (colour == kWhite) {
            row[x / 8] |= mask;
        } else {
            row[x / 8] &= static_cast<std::uint8_t>(~mask);
        }
        return;
    }
    std::uint8_t* pixel = row + x * (bitsPerPixel / 8);
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
    if (bitsPerPixel == 32) pixel[3] = 0;
}

}  // namespace kivo_win32
