// Memory device contexts and the selection of bitmaps into them.
#include <windows.h>

#include "bitmap.h"
#include "memory_dc.h"

using namespace kivo_win32;

namespace {

// A device-dependent bitmap can only be drawn through a DC of its own format
// (monochrome always fits); a DIB section fits any DC.
bool FitsDisplayDC(const Bitmap& bitmap) {
    return bitmap.isDibSection || bitmap.bitsPerPixel == 1 || bitmap.bitsPerPixel == kDisplayBitsPerPixel;
}

}  // namespace

extern "C" {

// Every DC here is compatible with the display, so `hdc` only has to be null
// (the display) or a DC that exists.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && FindMemoryDC(hdc) == nullptr) return nullptr;
    MemoryDC* dc = new MemoryDC;
    AdoptObject(dc);
    return static_cast<HDC>(HandleOf(dc));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    MemoryDC* dc = FindMemoryDC(hdc);
    if (dc == nullptr) return FALSE;
    if (dc->selected != StockBitmap()) dc->selected->selectedInto = nullptr;
    DestroyObject(dc);
    return TRUE;
}

// A bitmap is in at most one DC at a time; the stock bitmap is in all of them.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    MemoryDC* dc = FindMemoryDC(hdc);
    Bitmap* bitmap = FindBitmap(h);
    if (dc == nullptr || bitmap == nullptr || !FitsDisplayDC(*bitmap)) return nullptr;
    bool isStock = bitmap == StockBitmap();
    if (!isStock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) return nullptr;
    Bitmap* previous = dc->selected;
    if (previous != StockBitmap()) previous->selectedInto = nullptr;
    if (!isStock) bitmap->selectedInto = dc;
    dc->selected = bitmap;
    return HandleOf(previous);
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    MemoryDC* dc = FindMemoryDC(hdc);
    if (dc == nullptr || type != OBJ_BITMAP) return nullptr;
    return HandleOf(dc->selected);
}

// The colour of a pixel of the selected bitmap, CLR_INVALID outside it.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    MemoryDC* dc = FindMemoryDC(hdc);
    if (dc == nullptr) return CLR_INVALID;
    const Bitmap& bitmap = *dc->selected;
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return CLR_INVALID;
    Rgb colour = bitmap.PixelAt(x, y);
    return RGB(colour.red, colour.green, colour.blue);
}

}  // extern "C"
