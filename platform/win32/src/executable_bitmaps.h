#pragma once

#include "bitmap.h"

namespace kivo_win32 {

// The executable's bitmap resource `id`, or null when it has none.
const Bitmap* FindExecutableBitmap(unsigned id);

}  // namespace kivo_win32
