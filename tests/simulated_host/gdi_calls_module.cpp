// A library that draws an executable bitmap with the GDI calls a toolbar item
// makes, and that can leave out any of its clean-up steps: loaded as a
// plug-in, it shows what the host's GDI ledger sees on each target.
#include <windows.h>

#include <cstdint>

#ifdef _WIN32
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

enum LeftOut : unsigned { kDeleteObject = 1, kDeleteDC = 2, kRestoreSelection = 4 };

// What a left-out step kept, for ReleaseKept.
HBITMAP g_keptBitmap = nullptr;
HDC g_keptDC = nullptr;
HGDIOBJ g_keptPrevious = nullptr;

}  // namespace

MODULE_EXPORT void KIVOPluginMain(void* /*resolver*/) {}

// Copies bitmap `id` of the executable to (x, y) of `target`, leaving out the
// steps named in `leftOut`; answers BitBlt's answer, or 0 when a step before
// it failed.
MODULE_EXPORT int DrawExecutableBitmap(HDC target, unsigned id, int x, int y, unsigned leftOut) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (bitmap == nullptr) return 0;
    HDC memory = CreateCompatibleDC(target);
    if (memory == nullptr) {
        DeleteObject(bitmap);
        return 0;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(target, x, y, 8, 8, memory, 0, 0, SRCCOPY);
    g_keptPrevious = previous;
    if ((leftOut & kRestoreSelection) == 0) SelectObject(memory, previous);
    if ((leftOut & kDeleteObject) == 0 && DeleteObject(bitmap)) bitmap = nullptr;
    if ((leftOut & kDeleteDC) == 0 && DeleteDC(memory)) memory = nullptr;
    g_keptBitmap = bitmap;
    g_keptDC = memory;
    return copied;
}

// Deletes a device context and an object it was handed; bit 0 of the answer
// says the DC was deleted, bit 1 the object.
MODULE_EXPORT int DeleteGiven(HDC dc, HGDIOBJ object) {
    return (DeleteDC(dc) ? 1 : 0) | (DeleteObject(object) ? 2 : 0);
}

// Cleans up what the last draw left, in the right order.
MODULE_EXPORT void ReleaseKept() {
    if (g_keptDC != nullptr) {
        SelectObject(g_keptDC, g_keptPrevious);
        DeleteDC(g_keptDC);
    }
    if (g_keptBitmap != nullptr) DeleteObject(g_keptBitmap);
    g_keptBitmap = nullptr;
    g_keptDC = nullptr;
}
