// Windows device-independent bitmaps with a memory device context selected
// over them: the pixels of direct-colour offscreen worlds, so that GDI and
// the host draw into a world in place. Kept apart from QuickTime's own
// declarations, whose names the Windows headers must not meet.
#ifndef QTS_DIB_SURFACES_H
#define QTS_DIB_SURFACES_H

#include <stdint.h>

namespace qts {

struct DibSurface {
    void* bitmap = nullptr;    // HBITMAP
    void* dc = nullptr;        // HDC, the bitmap selected into it
    void* previous = nullptr;  // the DC's bitmap before
    uint8_t* bits = nullptr;   // top row first, rows padded to 4 bytes
};

// A top-down section of 24 or 32 bits per pixel; false, with nothing made,
// when GDI gives none.
bool CreateDibSurface(int32_t width, int32_t height, int32_t bitsPerPixel, DibSurface* surface);
void DestroyDibSurface(DibSurface* surface);

}  // namespace qts

#endif
