// DIB sections: bitmaps whose pixel memory the application reads and writes directly.
#include <windows.h>

#include "bitmap.h"

using namespace kivo_win32;

extern "C" {

// The colour table and `hdc` only matter for palette formats, which are not
// drawn here. Sections over file mappings are not supported either.
HBITMAP WINAPI CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* pbmi, UINT usage, VOID** ppvBits, HANDLE hSection,
                                DWORD /*offset*/) {
    if (ppvBits != nullptr) *ppvBits = nullptr;
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr) return nullptr;
    std::unique_ptr<Bitmap> bitmap = Bitmap::NewDibSection(pbmi->bmiHeader);
    if (bitmap == nullptr) return nullptr;
    if (ppvBits != nullptr) *ppvBits = bitmap->bits.data();
    Bitmap* adopted = bitmap.release();
    AdoptObject(adopted);
    return static_cast<HBITMAP>(HandleOf(adopted));
}

// Drawing happens within each call, so there is never a batch to flush.
BOOL WINAPI GdiFlush(void) { return TRUE; }

}  // extern "C"
