// The colours of indexed pixels: this QuickTime's standard colour table for
// each indexed depth (1, 2, 4 and 8 bits), and the nearest entry to a colour.
// Entry 0 is white and the last entry black at every depth, as QuickDraw's
// tables have them; a 1-bit pixel of 1 is black.
#ifndef QTS_COLOR_TABLES_H
#define QTS_COLOR_TABLES_H

#include <stdint.h>

namespace qts {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

class Palette {
public:
    explicit Palette(int depth);
    int Count() const { return count_; }
    const Rgb& Color(int index) const { return colors_[index]; }
    // The entry nearest to the colour (by the sum of squared differences).
    uint8_t Nearest(Rgb color) const;

private:
    int count_;
    Rgb colors_[256];
};

// Null for a depth that has no colour table.
const Palette* StandardPalette(int depth);

}  // namespace qts

#endif
