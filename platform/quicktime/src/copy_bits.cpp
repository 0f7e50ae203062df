// CopyBits between offscreen worlds of any depths: each destination pixel
// takes the source pixel that the rectangles map onto it (scaled to the
// nearest pixel), clipped to both worlds. In ditherCopy mode the difference
// between each colour and what the destination can show is spread to the
// pixels to its right and below (Floyd and Steinberg's weights), so that an
// area keeps its colour on average; otherwise each colour takes the nearest
// one the destination shows.
#include <algorithm>
#include <vector>

#include "gworlds.h"
#include "operation.h"

namespace qts {
namespace {

struct Span {
    int32_t from, to;  // [from, to) in destination coordinates
};

// The destination pixels that both lie in the destination world and map
// onto a source pixel inside the source world, along one axis.
Span ClipAxis(int32_t dstLo, int32_t dstHi, int32_t srcLo, int32_t srcHi, int32_t dstWorldLo, int32_t dstWorldHi,
              int32_t srcWorldLo, int32_t srcWorldHi) {
    Span span{std::max(dstLo, dstWorldLo), std::min(dstHi, dstWorldHi)};
    int64_t dstSize = dstHi - dstLo, srcSize = srcHi - srcLo;
    auto source = [&](int32_t d) { return srcLo + static_cast<int32_t>((int64_t{d - dstLo} * srcSize) / dstSize); };
    while (span.from < span.to && source(span.from) < srcWorldLo) ++span.from;
    while (span.from < span.to && source(span.to - 1) >= srcWorldHi) --span.to;
    return span;
}

int32_t SourceCoordinate(int32_t d, int32_t dstLo, int32_t dstHi, int32_t srcLo, int32_t srcHi) {
    return srcLo + static_cast<int32_t>((int64_t{d - dstLo} * (srcHi - srcLo)) / (dstHi - dstLo));
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

class Diffusion {
public:
    explicit Diffusion(int32_t width) : current_(3 * (width + 2), 0), next_(3 * (width + 2), 0) {}

    Rgb Adjusted(int32_t column, Rgb color) const {
        const int* e = &current_[3 * (column + 1)];
        return Rgb{Clamp(color.r + e[0] / 16), Clamp(color.g + e[1] / 16), Clamp(color.b + e[2] / 16)};
    }

    void Spread(int32_t column, Rgb wanted, Rgb shown) {
        int error[3] = {wanted.r - shown.r, wanted.g - shown.g, wanted.b - shown.b};
        for (int c = 0; c < 3; ++c) {
            size_t at = 3 * static_cast<size_t>(column + 1) + static_cast<size_t>(c);
            current_[at + 3] += error[c] * 7;
            next_[at - 3] += error[c] * 3;
            next_[at] += error[c] * 5;
            next_[at + 3] += error[c] * 1;
        }
    }

    void NextRow() {
        current_.swap(next_);
        std::fill(next_.begin(), next_.end(), 0);
    }

private:
    std::vector<int> current_, next_;  // sixteenths, one entry per channel
};

OSErr Copy(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, int16_t mode) {
    GWorldRecord* src = FindGWorldOfBitMap(srcBits);
    GWorldRecord* dst = FindGWorldOfBitMap(dstBits);
    if (!src || !dst || !srcRect || !dstRect) return paramErr;
    if ((mode & ~ditherCopy) != srcCopy) return paramErr;  // the one transfer mode, with or without dithering
    if (srcRect->right <= srcRect->left || srcRect->bottom <= srcRect->top || dstRect->right <= dstRect->left ||
        dstRect->bottom <= dstRect->top)
        return noErr;
    Span xs = ClipAxis(dstRect->left, dstRect->right, srcRect->left, srcRect->right, dst->bounds.left,
                       dst->bounds.right, src->bounds.left, src->bounds.right);
    Span ys = ClipAxis(dstRect->top, dstRect->bottom, srcRect->top, srcRect->bottom, dst->bounds.top,
                       dst->bounds.bottom, src->bounds.top, src->bounds.bottom);
    if (xs.from >= xs.to || ys.from >= ys.to) return noErr;
    bool dither = (mode & ditherCopy) != 0 && dst->depth < 24;
    Diffusion diffusion(xs.to - xs.from);
    for (int32_t y = ys.from; y < ys.to; ++y) {
        int32_t sy = SourceCoordinate(y, dstRect->top, dstRect->bottom, srcRect->top, srcRect->bottom);
        for (int32_t x = xs.from; x < xs.to; ++x) {
            int32_t sx = SourceCoordinate(x, dstRect->left, dstRect->right, srcRect->left, srcRect->right);
            Rgb color = ReadPixel(*src, sx, sy);
            if (dither) {
                Rgb wanted = diffusion.Adjusted(x - xs.from, color);
                Rgb shown = RepresentableColor(*dst, wanted);
                diffusion.Spread(x - xs.from, wanted, shown);
                color = shown;
            }
            WritePixel(*dst, x, y, color);
        }
        if (dither) diffusion.NextRow();
    }
    return noErr;
}

}  // namespace
}  // namespace qts

// The mask region is not taken: every pixel of the rectangle is copied.
QT_API(void)
CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, int16_t mode,
         RgnHandle maskRgn) {
    (void)maskRgn;
    qts::Accessor([&] { qts::SetQuickDrawError(qts::Copy(srcBits, dstBits, srcRect, dstRect, mode)); });
}
