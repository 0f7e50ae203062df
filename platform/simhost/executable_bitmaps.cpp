// The host application's executable carries the toolbar item bitmaps. On
// Windows they are resources linked into the program; elsewhere the program
// registers the copies placed beside it.
#include "program_files.h"
#include "simulated_host.h"

#ifndef _WIN32
#include <kivo_win32_resources.h>
#endif

namespace simhost {

void RegisterExecutableBitmaps() {
#ifndef _WIN32
    KivoWin32RegisterExecutableBitmapDirectory((ProgramDirectory() + "bitmaps").c_str());
#endif
}

}  // namespace simhost
