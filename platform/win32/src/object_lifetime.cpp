// Deleting objects, telling handles apart, and the live count for leak audits.
#include <kivo_win32_resources.h>
#include <windows.h>

#include "bitmap.h"
#include "memory_dc.h"

using namespace kivo_win32;

extern "C" {

// Deleting a stock object is allowed and does nothing. A bitmap still selected
// into a DC is not deleted: the DC would be left drawing into freed pixels.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    Bitmap* bitmap = FindBitmap(ho);
    if (bitmap == nullptr) return FALSE;
    if (bitmap == StockBitmap()) return TRUE;
    if (bitmap->selectedInto != nullptr) return FALSE;
    DestroyObject(bitmap);
    return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    if (FindBitmap(h) != nullptr) return OBJ_BITMAP;
    if (FindMemoryDC(h) != nullptr) return OBJ_MEMDC;
    return 0;
}

unsigned KivoWin32LiveObjectCount(void) { return LiveObjectCount(); }

}  // extern "C"
