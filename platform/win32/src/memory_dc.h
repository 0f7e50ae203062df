// A memory device context: a surface made of whichever bitmap is selected.
#pragma once

#include "gdi_objects.h"

namespace kivo_win32 {

struct MemoryDC : GdiObject {
  MemoryDC() : GdiObject(ObjectKind::MemoryDC), selected(StockBitmap()) {}

  Bitmap* selected;
};

}  // namespace kivo_win32
