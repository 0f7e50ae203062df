// Offscreen graphics worlds: a port with real pixels, its pixel map, and for
// direct-colour worlds of 24 and 32 bits a Windows device context over the
// same memory. Every live world is registered, so that a stale or foreign
// port, pixel map or bit map is refused instead of followed.
#ifndef QTS_GWORLDS_H
#define QTS_GWORLDS_H

#include <stdint.h>

#include <vector>

#include "color_tables.h"
#include "dib_surfaces.h"
#include "qt_api.h"

namespace qts {

struct GWorldRecord {
    CGrafPort port{};  // first, so that the world's CGrafPtr addresses it
    int16_t depth = 0;
    Rect bounds{};
    int32_t width = 0, height = 0;
    int32_t rowBytes = 0;
    uint8_t* pixels = nullptr;         // the top row of bounds
    const Palette* palette = nullptr;  // indexed worlds
    PixMap pixMap{};
    PixMap* pixMapMaster = &pixMap;   // a PixMapHandle addresses this
    std::vector<uint8_t> colorTable;  // what pixMap.pmTable leads to
    Ptr colorTableMaster = nullptr;
    bool locked = false;
    DibSurface surface;              // 24 and 32 bits
    std::vector<uint8_t> ownPixels;  // other depths

    CGrafPtr Port() { return reinterpret_cast<CGrafPtr>(&port); }
    PixMapHandle PixMapHandleOf() { return &pixMapMaster; }
};

GWorldRecord* FindGWorld(CGrafPtr port);
GWorldRecord* FindGWorldOfPixMap(PixMapHandle pm);
// The world whose pixel map a bit map is: the pixel map itself, or a colour
// port's own bit map, which leads to it. Null for any other bit map.
GWorldRecord* FindGWorldOfBitMap(const BitMap* bits);
int32_t LiveGWorldCount();
int32_t LockedPixMapCount();
void DisposeAllGWorlds();
bool IsWorldDepth(int depth);

// Pixels of a world in its own coordinates (those of its bounds), which the
// caller has checked lie inside it.
Rgb ReadPixel(const GWorldRecord& world, int32_t x, int32_t y);
// The byte that holds pixel (x, y) of a world of the given bits per pixel.
uint8_t* PixelAddress(const GWorldRecord& world, int32_t x, int32_t y, int bits);
void WritePixel(GWorldRecord& world, int32_t x, int32_t y, Rgb color);
// The colour that a depth shows for `color`: itself for 24 and 32 bits, five
// bits a channel for 16, the nearest entry of the table for indexed depths.
Rgb RepresentableColor(const GWorldRecord& world, Rgb color);

void SetQuickDrawError(OSErr err);

}  // namespace qts

#endif
