#ifndef SIMHOST_SURFACES_H
#define SIMHOST_SURFACES_H

#include "host_state.h"

namespace simhost {

std::shared_ptr<Surface> NewSurface(int width, int height, uint32_t fill);

// The pixels behind a device context whose selected bitmap is a 24- or
// 32-bit DIB section.
struct DCPixels {
    uint8_t* base = nullptr;
    int width = 0, height = 0, bytesPerPixel = 0, stride = 0;
    bool topDown = false;
    uint8_t* At(int x, int y) const;
    uint32_t Get(int x, int y) const;  // 0xFFRRGGBB
    void Set(int x, int y, uint32_t rgb) const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
bool PixelsOfDC(HDC dc, DCPixels& out);

}  // namespace simhost

#endif
