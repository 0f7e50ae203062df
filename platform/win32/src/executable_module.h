#ifndef KIVO_WIN32_SRC_EXECUTABLE_MODULE_H
#define KIVO_WIN32_SRC_EXECUTABLE_MODULE_H

#include <windows.h>

namespace kivo_win32 {

// The module handle that stands for the process's executable image.
HMODULE ExecutableModule();

}  // namespace kivo_win32

#endif
