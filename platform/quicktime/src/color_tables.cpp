#include "color_tables.h"

namespace qts {
namespace {

// The entries of each table, white first and black last:
//   1 bit: white, black.
//   2 bits: a grey ramp.
//   4 bits: the six primary and secondary colours, then eight greys.
//   8 bits: the 6 x 6 x 6 cube of levels 0x00, 0x33, ... 0xFF (white first),
//           then a ramp of 40 greys between the cube's greys, ending in black.
void FillGreys(Rgb* out, int count) {
    for (int i = 0; i < count; ++i) {
        auto level = static_cast<uint8_t>(255 - i * 255 / (count - 1));
        out[i] = Rgb{level, level, level};
    }
}

void FillSixteen(Rgb* out) {
    const Rgb colors[16] = {{255, 255, 255},    {255, 255, 0},      {255, 0, 255},      {255, 0, 0},
                            {0, 255, 255},      {0, 255, 0},        {0, 0, 255},        {0xDD, 0xDD, 0xDD},
                            {0xBB, 0xBB, 0xBB}, {0xAA, 0xAA, 0xAA}, {0x88, 0x88, 0x88}, {0x77, 0x77, 0x77},
                            {0x55, 0x55, 0x55}, {0x44, 0x44, 0x44}, {0x22, 0x22, 0x22}, {0, 0, 0}};
    for (int i = 0; i < 16; ++i) out[i] = colors[i];
}

void FillCube(Rgb* out) {
    int i = 0;
    for (int r = 5; r >= 0; --r)
        for (int g = 5; g >= 0; --g)
            for (int b = 5; b >= 0; --b)
                out[i++] =
                    Rgb{static_cast<uint8_t>(r * 0x33), static_cast<uint8_t>(g * 0x33), static_cast<uint8_t>(b * 0x33)};
    for (int k = 0; k < 40; ++k) {
        auto level = static_cast<uint8_t>(k == 39 ? 0 : 0xFF - (k + 1) * 0xFF / 40);
        out[i++] = Rgb{level, level, level};
    }
}

int Square(int v) { return v * v; }

}  // namespace

Palette::Palette(int depth) : count_(1 << depth), colors_{} {
    switch (depth) {
        case 1:
        case 2: FillGreys(colors_, count_); break;
        case 4: FillSixteen(colors_); break;
        default: FillCube(colors_); break;
    }
}

namespace {

int Distance(const Rgb& a, const Rgb& b) { return Square(a.r - b.r) + Square(a.g - b.g) + Square(a.b - b.b); }

// The 8-bit table is a cube and a grey ramp: the nearest cube entry rounds
// each channel on its own, and the nearest grey is the ramp level nearest to
// the colour's mean, so two candidates decide it without a search.
uint8_t NearestInCubeAndRamp(const Rgb* colors, Rgb color) {
    auto level = [](uint8_t v) { return (v + 25) / 51; };
    int cube = (5 - level(color.r)) * 36 + (5 - level(color.g)) * 6 + (5 - level(color.b));
    int mean = (color.r + color.g + color.b + 1) / 3;
    int grey = 216, greyDistance = 1 << 30;
    for (int i = 216; i < 256; ++i) {
        int d = Distance(colors[i], color);
        if (d < greyDistance) {
            grey = i;
            greyDistance = d;
        }
        if (colors[i].r < mean - 8) break;  // the ramp falls: nothing nearer follows
    }
    return static_cast<uint8_t>(Distance(colors[cube], color) <= greyDistance ? cube : grey);
}

}  // namespace

uint8_t Palette::Nearest(Rgb color) const {
    if (count_ == 256) return NearestInCubeAndRamp(colors_, color);
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < count_; ++i) {
        int distance = Square(colors_[i].r - color.r) + Square(colors_[i].g - color.g) + Square(colors_[i].b - color.b);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

const Palette* StandardPalette(int depth) {
    static const Palette one(1), two(2), four(4), eight(8);
    switch (depth) {
        case 1: return &one;
        case 2: return &two;
        case 4: return &four;
        case 8: return &eight;
        default: return nullptr;
    }
}

}  // namespace qts
