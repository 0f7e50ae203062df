#include "bmp_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bitmap.h"

namespace kivo_win32 {
namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM", little-endian

}  // namespace

bool ParseBmp(const void* bytes, std::size_t size, BmpImage& image) {
    const std::uint8_t* data = static_cast<const std::uint8_t*>(bytes);
    if (data == nullptr || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
    BITMAPFILEHEADER file;
    std::memcpy(&file, data, sizeof file);
    // Later header versions start with the same 40 bytes; their extra fields
    // only matter for formats other than BI_RGB.
    std::memcpy(&image.header, data + sizeof file, sizeof image.header);
    if (file.bfType != kBmpSignature || !IsSupportedDibHeader(image.header)) return false;
    std::size_t pixelBytes = static_cast<std::size_t>(DibStride(image.header.biWidth, image.header.biBitCount)) *
                             static_cast<std::size_t>(std::labs(image.header.biHeight));
    if (file.bfOffBits > size || size - file.bfOffBits < pixelBytes) return false;
    image.bits = data + file.bfOffBits;
    return true;
}

}  // namespace kivo_win32
