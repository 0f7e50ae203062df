// The Windows calls the toolbar items draw with. On Windows they come from
// user32 and gdi32; elsewhere the host process provides the same functions
// under the same names and calling convention.
#ifndef TABRIN_GDI_CALLS_H
#define TABRIN_GDI_CALLS_H

#ifdef _WIN32
#include <windows.h>
#else
#include <stdint.h>

#define WINAPI __attribute__((stdcall))
typedef int BOOL;
typedef uint32_t DWORD;
typedef const char* LPCSTR;
typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;

#define MAKEINTRESOURCEA(id) ((LPCSTR)(uintptr_t)(uint16_t)(id))
#define SRCCOPY ((DWORD)0x00CC0020)

extern "C" {
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR bitmapName);
HDC WINAPI CreateCompatibleDC(HDC dc);
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rasterOperation);
BOOL WINAPI DeleteObject(HGDIOBJ object);
BOOL WINAPI DeleteDC(HDC dc);
}
#endif

#endif
