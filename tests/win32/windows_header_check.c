/* The header is also C: a plug-in may include it from C sources. */
#include <windows.h>

BOOL KivoWindowsHeaderCheckCopy(HDC destination, HDC source) {
    return BitBlt(destination, 0, 0, 1, 1, source, 0, 0, SRCCOPY);
}
