// Reading the bytes of a .bmp file, as a resource compiler takes a bitmap in.
#ifndef KIVO_WIN32_SRC_BMP_FILE_H
#define KIVO_WIN32_SRC_BMP_FILE_H

#include <windows.h>

#include <cstddef>

namespace kivo_win32 {

struct BmpImage {
    BITMAPINFOHEADER header;
    const void* bits;  // inside the file's bytes
};

// False unless the bytes hold a whole BI_RGB bitmap of 24 or 32 bits.
bool ParseBmp(const void* bytes, std::size_t size, BmpImage& image);

}  // namespace kivo_win32

#endif
