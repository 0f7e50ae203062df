/*
 * Makes and frees a GDI bitmap and the memory device context that draws into it, kept together in
 * one DibSurface. Creation fills the record only once both objects exist, and destruction empties
 * it again, so destroying an empty or already destroyed record does nothing.
 */
#include "dib_surfaces.h"

#include <windows.h>

#include <cstring>

namespace qts {

bool CreateDibSurface(int32_t width, int32_t height, int32_t bitsPerPixel, DibSurface* surface) {
    *surface = DibSurface{};
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // GDI reads a negative height as a top-down bitmap: 480 rows are asked for as -480.
    info.bmiHeader.biHeight = -height;  // top row first, as QuickDraw's rows run
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = bitmap != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
    if (bitmap == nullptr || dc == nullptr || bits == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        if (bitmap != nullptr) DeleteObject(bitmap);
        return false;
    }
    surface->bitmap = bitmap;
    surface->dc = dc;
    surface->previous = SelectObject(dc, bitmap);
    surface->bits = static_cast<uint8_t*>(bits);
    return true;
}

void DestroyDibSurface(DibSurface* surface) {
    HDC dc = static_cast<HDC>(surface->dc);
    if (dc != nullptr) {
        // GDI batches its drawing, so pending calls are finished before the pixels go.
        GdiFlush();
        // A bitmap cannot be deleted while a context holds it, so the earlier one goes back first.
        if (surface->previous != nullptr) SelectObject(dc, surface->previous);
        DeleteDC(dc);
    }
    if (surface->bitmap != nullptr) DeleteObject(static_cast<HBITMAP>(surface->bitmap));
    *surface = DibSurface{};
}

}  // namespace qts
