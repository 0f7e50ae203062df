// GetObjectA for bitmaps: the BITMAP of any bitmap, the DIBSECTION of a DIB section.
#include <windows.h>

#include <cstdlib>

#include "bitmap.h"

using namespace kivo_win32;

namespace {

BITMAP DescribeBitmap(const Bitmap& bitmap) {
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap.width;
    info.bmHeight = bitmap.height;
    info.bmWidthBytes = bitmap.stride;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
    // Only a DIB section's pixels are the application's to address.
    info.bmBits = bitmap.isDibSection ? const_cast<std::uint8_t*>(bitmap.bits.data()) : nullptr;
    return info;
}

DIBSECTION DescribeDibSection(const Bitmap& bitmap) {
    DIBSECTION info{};
    info.dsBm = DescribeBitmap(bitmap);
    info.dsBmih = bitmap.dibHeader;
    info.dsBmih.biHeight = bitmap.height;
    info.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.bits.size());
    return info;
}

}  // namespace

extern "C" {

// With no buffer the answer is the size of a BITMAP, also for a DIB section:
// asking for the larger DIBSECTION is how a caller tells the two apart.
int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    const Bitmap* bitmap = FindBitmap(h);
    if (bitmap == nullptr) return 0;
    if (pv == nullptr) return sizeof(BITMAP);
    if (bitmap->isDibSection && c >= static_cast<int>(sizeof(DIBSECTION))) {
        *static_cast<DIBSECTION*>(pv) = DescribeDibSection(*bitmap);
        return sizeof(DIBSECTION);
    }
    if (c >= static_cast<int>(sizeof(BITMAP))) {
        *static_cast<BITMAP*>(pv) = DescribeBitmap(*bitmap);
        return sizeof(BITMAP);
    }
    return 0;
}

}  // extern "C"
