// Device contexts over real pixels: a memory DC with a 32-bit top-down DIB
// section selected, so that GDI calls and the host's own drawing meet in the
// same memory. Any DIB-backed DC can be drawn into, whoever made it.
#include "surfaces.h"

#include <cstring>

namespace simhost {

namespace {

void DestroySurface(const Surface& surface) {
    if (surface.dc != nullptr && surface.previous != nullptr) SelectObject(surface.dc, surface.previous);
    if (surface.bitmap != nullptr) DeleteObject(surface.bitmap);
    if (surface.dc != nullptr) DeleteDC(surface.dc);
}

}  // namespace

// A surface's GDI objects go with the last reference to it, whoever holds it
// (a window's graphics, or a control's graphics over that window).
std::shared_ptr<Surface> NewSurface(int width, int height, uint32_t fill) {
    std::shared_ptr<Surface> surface(new Surface(), [](Surface* s) {
        DestroySurface(*s);
        delete s;
    });
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    surface->bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    surface->dc = CreateCompatibleDC(nullptr);
    if (surface->bitmap == nullptr || surface->dc == nullptr || bits == nullptr) return nullptr;
    surface->previous = SelectObject(surface->dc, surface->bitmap);
    surface->bits = static_cast<uint32_t*>(bits);
    surface->width = width;
    surface->height = height;
    for (int i = 0; i < width * height; ++i) surface->bits[i] = fill & 0x00FFFFFF;
    return surface;
}

namespace {

// GetObject reports a top-down section's height without its sign on some
// systems, so the row order is read off the device: mark the first pixel in
// memory and see whether the DC shows it at the top.
bool FirstRowInMemoryIsTop(HDC dc, const DCPixels& pixels) {
    if (pixels.height <= 1) return true;
    uint8_t saved[4];
    std::memcpy(saved, pixels.base, pixels.bytesPerPixel);
    uint8_t probe[4] = {0x12, 0x34, 0x56, 0};
    std::memcpy(pixels.base, probe, pixels.bytesPerPixel);
    COLORREF top = GetPixel(dc, 0, 0);
    std::memcpy(pixels.base, saved, pixels.bytesPerPixel);
    return top == RGB(0x56, 0x34, 0x12);
}

}  // namespace

bool PixelsOfDC(HDC dc, DCPixels& out) {
    if (dc == nullptr) return false;
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section;
    std::memset(&section, 0, sizeof section);
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof section, &section) != sizeof section) return false;
    if (section.dsBm.bmBits == nullptr) return false;
    int bitsPerPixel = section.dsBmih.biBitCount;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    GdiFlush();
    out.base = static_cast<uint8_t*>(section.dsBm.bmBits);
    out.width = section.dsBm.bmWidth;
    out.height = section.dsBm.bmHeight;
    out.bytesPerPixel = bitsPerPixel / 8;
    out.stride = section.dsBm.bmWidthBytes;
    out.topDown = section.dsBmih.biHeight < 0 || FirstRowInMemoryIsTop(dc, out);
    return true;
}

uint8_t* DCPixels::At(int x, int y) const {
    int row = topDown ? y : height - 1 - y;
    return base + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * bytesPerPixel;
}

uint32_t DCPixels::Get(int x, int y) const {
    const uint8_t* p = At(x, y);
    return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

void DCPixels::Set(int x, int y, uint32_t rgb) const {
    uint8_t* p = At(x, y);
    p[0] = rgb & 0xFF;
    p[1] = (rgb >> 8) & 0xFF;
    p[2] = (rgb >> 16) & 0xFF;
}

}  // namespace simhost
