// The Animation compressor ('rle '). An image is one chunk: a big-endian
// 32-bit chunk size, the header 0x0008 followed by the first line to update,
// a reserved word, the number of lines and another reserved word, then each
// line and a final 0. A line is a skip byte (1: no pixels skipped) followed
// by codes: n in 1..127 copies n units that follow; -n in -2..-128 repeats
// the one unit that follows n times; -1 ends the line. A unit is one pixel at
// 16, 24 and 32 bits (2 bytes x-R5-G5-B5, 3 bytes R G B, 4 bytes A R G B) and
// four bytes of packed indices at 8, 4 and 2 bits (4, 8 or 16 pixels).
//
// At 1 bit a unit is two bytes (16 pixels), and every code is preceded by a
// skip byte of its own: 0x80 starts the next line (the low bits would skip
// units), 0 continues it; a code of 0 after the last line ends the image. Every
// image codes all of its lines and pixels, so that each sample stands alone.
//
// Below normal quality, units at 16 bits and more that differ from a run's
// first unit by no more than a tolerance join the run: smaller images, close
// colours. At normal quality and above the coding is exact.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "image_codecs.h"

namespace qts {
namespace {

constexpr int kMaxLiteral = 127;
constexpr int kMaxRepeat = 128;

struct Unit {
    std::array<uint8_t, 4> bytes{};
};

int UnitBytes(int depth) { return depth == 24 ? 3 : depth == 16 || depth == 1 ? 2 : 4; }
int PixelsPerUnit(int depth) { return depth >= 16 ? 1 : 8 * UnitBytes(depth) / depth; }

constexpr uint8_t kNextLine = 0x80;
int32_t UnitsPerLine(int32_t width, int depth) { return (width + PixelsPerUnit(depth) - 1) / PixelsPerUnit(depth); }

// Index bits of one pixel, from the world's own packed row.
int IndexAt(const GWorldRecord& world, int32_t x, int32_t y) {
    const uint8_t* row = world.pixels + static_cast<size_t>(y - world.bounds.top) * world.rowBytes;
    int64_t bit = int64_t{x - world.bounds.left} * world.depth;
    return (row[bit / 8] >> (8 - world.depth - bit % 8)) & ((1 << world.depth) - 1);
}

Unit UnitAt(const ImageToCompress& image, int32_t column, int32_t y) {
    const GWorldRecord& world = *image.world;
    Unit unit;
    if (world.depth >= 16) {
        int32_t x = image.rect.left + column;
        Rgb c = ReadPixel(world, x, y);
        if (world.depth == 16) {
            int v = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
            unit.bytes = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0, 0};
        } else if (world.depth == 24) {
            unit.bytes = {c.r, c.g, c.b, 0};
        } else {
            const uint8_t* p = world.pixels + static_cast<size_t>(y - world.bounds.top) * world.rowBytes +
                               static_cast<size_t>(x - world.bounds.left) * 4;
            unit.bytes = {p[3], c.r, c.g, c.b};
        }
        return unit;
    }
    // Pixels past the rectangle's right edge are coded as index 0.
    int perUnit = PixelsPerUnit(world.depth);
    for (int i = 0; i < perUnit; ++i) {
        int32_t column0 = column * perUnit + i;
        if (column0 >= image.width) break;
        int index = IndexAt(world, image.rect.left + column0, y);
        int bit = i * world.depth;
        unit.bytes[bit / 8] = static_cast<uint8_t>(unit.bytes[bit / 8] | (index << (8 - world.depth - bit % 8)));
    }
    return unit;
}

// How far a unit's channels may stray from a run's first unit and still join it.
int Tolerance(const ImageToCompress& image) {
    if (image.world->depth < 16 || image.quality >= codecNormalQuality) return 0;
    return static_cast<int>(8 + (codecNormalQuality - image.quality) / 32);
}

bool Joins(const Unit& first, const Unit& unit, int depth, int tolerance) {
    if (tolerance == 0) return first.bytes == unit.bytes;
    if (depth == 16) {
        int a = (first.bytes[0] << 8) | first.bytes[1], b = (unit.bytes[0] << 8) | unit.bytes[1];
        int t = tolerance >> 3;
        for (int shift : {10, 5, 0})
            if (std::abs(((a >> shift) & 31) - ((b >> shift) & 31)) > t) return false;
        return true;
    }
    int from = depth == 32 ? 1 : 0;
    if (depth == 32 && first.bytes[0] != unit.bytes[0]) return false;  // alpha stays exact
    for (int i = from; i < from + 3; ++i)
        if (std::abs(first.bytes[i] - unit.bytes[i]) > tolerance) return false;
    return true;
}

void PutUnit(BoundedWriter& out, const Unit& unit, int bytes) {
    for (int i = 0; i < bytes; ++i) out.Put(unit.bytes[i]);
}

void CompressLine(const ImageToCompress& image, int32_t y, std::vector<Unit>& units, BoundedWriter& out) {
    int depth = image.world->depth, bytes = UnitBytes(depth), tolerance = Tolerance(image);
    auto count = static_cast<int32_t>(units.size());
    for (int32_t i = 0; i < count; ++i) units[i] = UnitAt(image, i, y);
    bool pairs = depth == 1;  // a skip byte before every code
    if (!pairs) out.Put(1);   // no pixels skipped
    int32_t i = 0;
    while (i < count) {
        if (pairs) out.Put(i == 0 ? kNextLine : 0);
        int32_t run = 1;
        while (i + run < count && run < kMaxRepeat && Joins(units[i], units[i + run], depth, tolerance)) ++run;
        if (run >= 2) {
            out.Put(static_cast<uint8_t>(-run));
            PutUnit(out, units[i], bytes);
            i += run;
            continue;
        }
        int32_t literal = 1;  // up to the next run of two
        while (i + literal < count && literal < kMaxLiteral &&
               !(i + literal + 1 < count && Joins(units[i + literal], units[i + literal + 1], depth, tolerance)))
            ++literal;
        out.Put(static_cast<uint8_t>(literal));
        for (int32_t k = 0; k < literal; ++k) PutUnit(out, units[i + k], bytes);
        i += literal;
    }
    if (!pairs) out.Put(0xFF);  // end of line
}

// Exact coding at 32 bits, the common case: a unit is the pixel itself,
// B G R A in the world's memory and A R G B in the stream, so pixels compare
// as words and go out as one big-endian word each.
uint32_t PixelWord(const uint8_t* row, int32_t i) {
    uint32_t word;
    std::memcpy(&word, row + static_cast<size_t>(i) * 4, 4);
    return word;
}

void CompressLine32(const uint8_t* row, int32_t count, BoundedWriter& out) {
    out.Put(1);  // no pixels skipped
    int32_t i = 0;
    while (i < count) {
        uint32_t first = PixelWord(row, i);
        int32_t run = 1;
        while (i + run < count && run < kMaxRepeat && PixelWord(row, i + run) == first) ++run;
        if (run >= 2) {
            out.Put(static_cast<uint8_t>(-run));
            out.Put32(first);
            i += run;
            continue;
        }
        int32_t literal = 1;  // up to the next run of two
        while (i + literal < count && literal < kMaxLiteral &&
               !(i + literal + 1 < count && PixelWord(row, i + literal) == PixelWord(row, i + literal + 1)))
            ++literal;
        out.Put(static_cast<uint8_t>(literal));
        for (int32_t k = 0; k < literal; ++k) out.Put32(PixelWord(row, i + k));
        i += literal;
    }
    out.Put(0xFF);  // end of line
}

}  // namespace

bool AnimationTakesDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Every unit coded as a literal of its own is the most a line can take.
int64_t AnimationMaxSize(int32_t width, int32_t height, int depth) {
    int64_t units = UnitsPerLine(width, depth);
    return 14 + int64_t{height} * (2 + units * (UnitBytes(depth) + 2)) + 2;
}

bool CompressAnimation(const ImageToCompress& image, BoundedWriter& out) {
    out.Put32(0);  // the chunk size, written at the end
    out.Put16(0x0008);
    out.Put16(0);  // from the first line
    out.Put16(0);
    out.Put16(static_cast<uint16_t>(image.height));
    out.Put16(0);
    const GWorldRecord& world = *image.world;
    if (world.depth == 32 && Tolerance(image) == 0) {
        for (int32_t row = 0; row < image.height && out.ok(); ++row) {
            CompressLine32(PixelAddress(world, image.rect.left, image.rect.top + row, 32), image.width, out);
        }
    } else {
        std::vector<Unit> units(static_cast<size_t>(UnitsPerLine(image.width, world.depth)));
        for (int32_t row = 0; row < image.height && out.ok(); ++row)
            CompressLine(image, image.rect.top + row, units, out);
    }
    if (image.world->depth == 1) out.Put(0);  // the skip byte of the final code
    out.Put(0);
    if (!out.ok()) return false;
    out.PatchBig32(0, static_cast<uint32_t>(out.Written()));
    return true;
}

}  // namespace qts
