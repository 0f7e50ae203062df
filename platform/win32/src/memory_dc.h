// A memory device context: a surface made of whichever bitmap is selected.
#ifndef KIVO_WIN32_SRC_MEMORY_DC_H
#define KIVO_WIN32_SRC_MEMORY_DC_H

#include "gdi_objects.h"

namespace kivo_win32 {

struct MemoryDC : GdiObject {
    MemoryDC() : GdiObject(ObjectKind::MemoryDC), selected(StockBitmap()) {}

    Bitmap* selected;
};

}  // namespace kivo_win32

#endif
