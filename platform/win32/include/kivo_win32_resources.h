/* Extensions of the linux-i686 Windows stand-in, for host processes and tests
 * only: what a Windows executable gets from its linked resources and what a
 * leak audit reads from the system's handle tables. Plain cdecl functions;
 * nothing here exists on Windows. */
#ifndef KIVO_WIN32_RESOURCES_H
#define KIVO_WIN32_RESOURCES_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KIVO_WIN32_API __attribute__((visibility("default")))

/* Makes bitmap `id` (1..65535) one of the executable's resources, replacing an
 * earlier one with that id; LoadBitmapA(GetModuleHandleA(NULL), id) then loads
 * it. `bits` holds the rows as a DIB does, each padded to 32 bits; they are
 * copied. Accepted: BI_RGB, 24 or 32 bits, either row order. Returns nonzero
 * on success. */
KIVO_WIN32_API int KivoWin32RegisterExecutableBitmap(unsigned id, const BITMAPINFO* info, const void* bits);

/* The same from the bytes of a .bmp file, as a resource compiler would take it. */
KIVO_WIN32_API int KivoWin32RegisterExecutableBitmapFromBmp(unsigned id, const void* bmp, size_t size);

/* The same from a .bmp file on disk. */
KIVO_WIN32_API int KivoWin32RegisterExecutableBitmapFile(unsigned id, const char* path);

/* Registers every file of `directory` named <id>.bmp; returns how many. */
KIVO_WIN32_API int KivoWin32RegisterExecutableBitmapDirectory(const char* directory);

/* Drops every registered bitmap; bitmaps loaded earlier stay valid. */
KIVO_WIN32_API void KivoWin32ForgetExecutableBitmaps(void);

/* Device contexts and bitmaps created and not yet deleted (stock objects excluded). */
KIVO_WIN32_API unsigned KivoWin32LiveObjectCount(void);

#ifdef __cplusplus
}
#endif

#endif
