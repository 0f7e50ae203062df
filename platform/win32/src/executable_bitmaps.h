#ifndef KIVO_WIN32_SRC_EXECUTABLE_BITMAPS_H
#define KIVO_WIN32_SRC_EXECUTABLE_BITMAPS_H

#include "bitmap.h"

namespace kivo_win32 {

// The executable's bitmap resource `id`, or null when it has none.
const Bitmap* FindExecutableBitmap(unsigned id);

}  // namespace kivo_win32

#endif
