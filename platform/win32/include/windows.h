/* The slice of the Windows USER/GDI API that a 32-bit plug-in and its host use,
 * declared for linux-i686 so that the same sources build on both targets.
 * Calling convention, type widths and struct layouts are those of Win32 on
 * i386: a plug-in built against its own declarations of these calls binds to
 * the ones in libkivowin32 by plain name when it is loaded. */
#ifndef KIVO_WIN32_WINDOWS_H
#define KIVO_WIN32_WINDOWS_H

#include <stddef.h>

#if !defined(__i386__)
#error "this Windows API stand-in describes the 32-bit (i386) ABI only"
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define WINAPI __attribute__((stdcall))
#define CALLBACK __attribute__((stdcall))
#define WINGDIAPI __attribute__((visibility("default")))
#define WINUSERAPI __attribute__((visibility("default")))
#define WINBASEAPI __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef void VOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef DWORD COLORREF;
typedef unsigned int UINT_PTR;
typedef unsigned long ULONG_PTR;
typedef void* HANDLE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Distinct handle types, as with STRICT, so that mixing them up is a compile error. */
#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;

/* Resource ids travel in the pointer argument: a value below 0x10000 is an id. */
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

#define CLR_INVALID ((COLORREF)0xFFFFFFFF)
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* Ternary raster operations. */
#define SRCCOPY ((DWORD)0x00CC0020)
#define SRCPAINT ((DWORD)0x00EE0086)
#define SRCAND ((DWORD)0x008800C6)
#define SRCINVERT ((DWORD)0x00660046)
#define NOTSRCCOPY ((DWORD)0x00330008)
#define BLACKNESS ((DWORD)0x00000042)
#define WHITENESS ((DWORD)0x00FF0062)

#define BI_RGB 0L
#define DIB_RGB_COLORS 0

#define OBJ_DC 3
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

/* The file header is 2-byte packed on disk and in memory. */
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION;

#if defined(__cplusplus)
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER");
static_assert(sizeof(BITMAP) == 24, "BITMAP");
static_assert(sizeof(DIBSECTION) == 84, "DIBSECTION");
#else
_Static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD");
_Static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
_Static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO");
_Static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER");
_Static_assert(sizeof(BITMAP) == 24, "BITMAP");
_Static_assert(sizeof(DIBSECTION) == 84, "DIBSECTION");
#endif

/* kernel32 */
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

/* user32 */
WINUSERAPI HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

/* gdi32 */
WINGDIAPI HDC WINAPI CreateCompatibleDC(HDC hdc);
WINGDIAPI BOOL WINAPI DeleteDC(HDC hdc);
WINGDIAPI HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
WINGDIAPI HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
WINGDIAPI COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
WINGDIAPI BOOL WINAPI DeleteObject(HGDIOBJ ho);
WINGDIAPI DWORD WINAPI GetObjectType(HGDIOBJ h);
WINGDIAPI int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
WINGDIAPI BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
WINGDIAPI HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, VOID** ppvBits, HANDLE hSection,
                                          DWORD offset);
WINGDIAPI BOOL WINAPI GdiFlush(void);

#define LoadBitmap LoadBitmapA
#define GetModuleHandle GetModuleHandleA
#define GetObject GetObjectA

#ifdef __cplusplus
}
#endif

#endif
