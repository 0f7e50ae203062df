// BitBlt between memory DCs: unscaled, clipped to both surfaces, converting
// between the pixel formats of the two bitmaps.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "bitmap.h"
#include "memory_dc.h"

using namespace kivo_win32;

namespace {

using ChannelOp = std::uint8_t (*)(std::uint8_t source, std::uint8_t destination);

struct RasterOp {
    DWORD code;
    bool usesSource;
    ChannelOp apply;
};

// The raster operations that combine source and destination bit by bit; they
// act on each colour channel alike.
const RasterOp kRasterOps[] = {
    {SRCCOPY, true, [](std::uint8_t s, std::uint8_t) { return s; }},
    {NOTSRCCOPY, true, [](std::uint8_t s, std::uint8_t) { return std::uint8_t(~s); }},
    {SRCAND, true, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s & d); }},
    {SRCPAINT, true, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s | d); }},
    {SRCINVERT, true, [](std::uint8_t s, std::uint8_t d) { return std::uint8_t(s ^ d); }},
    {BLACKNESS, false, [](std::uint8_t, std::uint8_t) { return std::uint8_t(0); }},
    {WHITENESS, false, [](std::uint8_t, std::uint8_t) { return std::uint8_t(0xFF); }},
};

const RasterOp* FindRasterOp(DWORD code) {
    for (const RasterOp& op : kRasterOps) {
        if (op.code == code) return &op;
    }
    return nullptr;
}

struct Span {
    int start, length;
};

// Moves the start of a span and its partner by the same amount so that
// [start, start + length) lies within [0, limit).
void ClipSpan(Span& span, Span& partner, int limit) {
    if (span.start < 0) {
        partner.start -= span.start;
        span.length += span.start;
        span.start = 0;
    }
    span.length = std::min(span.length, limit - span.start);
    partner.length = span.length;
}

struct BlitRect {
    Span destX, destY, sourceX, sourceY;
    bool IsEmpty() const { return destX.length <= 0 || destY.length <= 0; }
};

BlitRect ClipBlit(const Bitmap& destination, const Bitmap* source, BlitRect rect) {
    ClipSpan(rect.destX, rect.sourceX, destination.width);
    ClipSpan(rect.destY, rect.sourceY, destination.height);
    if (source != nullptr) {
        ClipSpan(rect.sourceX, rect.destX, source->width);
        ClipSpan(rect.sourceY, rect.destY, source->height);
    }
    return rect;
}

// The source is read whole before anything is written, so that a blit within
// one bitmap sees the pixels as they were.
std::vector<Rgb> ReadSource(const Bitmap& source, const BlitRect& rect) {
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(rect.sourceX.length) * rect.sourceY.length);
    for (int row = 0; row < rect.sourceY.length; ++row) {
        for (int column = 0; column < rect.sourceX.length; ++column) {
            pixels.push_back(source.PixelAt(rect.sourceX.start + column, rect.sourceY.start + row));
        }
    }
    return pixels;
}

void Combine(Bitmap& destination, const std::vector<Rgb>& sourcePixels, const BlitRect& rect, const RasterOp& op) {
    std::size_t index = 0;
    for (int row = 0; row < rect.destY.length; ++row) {
        for (int column = 0; column < rect.destX.length; ++column) {
            int x = rect.destX.start + column, y = rect.destY.start + row;
            Rgb d = destination.PixelAt(x, y);
            Rgb s = op.usesSource ? sourcePixels[index++] : d;
            destination.SetPixel(x, y,
                                 Rgb{op.apply(s.red, d.red), op.apply(s.green, d.green), op.apply(s.blue, d.blue)});
        }
    }
}

// A negative extent describes the same rectangle from its other corner.
void Normalize(int& start, int& extent) {
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
}

}  // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    MemoryDC* destinationDC = FindMemoryDC(hdc);
    const RasterOp* op = FindRasterOp(rop);
    if (destinationDC == nullptr || op == nullptr) return FALSE;
    MemoryDC* sourceDC = op->usesSource ? FindMemoryDC(hdcSrc) : nullptr;
    if (op->usesSource && sourceDC == nullptr) return FALSE;

    Normalize(x, cx);
    Normalize(y, cy);
    Bitmap* source = sourceDC != nullptr ? sourceDC->selected : nullptr;
    BlitRect rect = ClipBlit(*destinationDC->selected, source, BlitRect{{x, cx}, {y, cy}, {x1, cx}, {y1, cy}});
    if (rect.IsEmpty()) return TRUE;
    std::vector<Rgb> sourcePixels = source != nullptr ? ReadSource(*source, rect) : std::vector<Rgb>();
    Combine(*destinationDC->selected, sourcePixels, rect, *op);
    return TRUE;
}

}  // extern "C"
