// LoadBitmapA over the executable's bitmaps.
#include <windows.h>

#include "bitmap.h"
#include "executable_bitmaps.h"
#include "executable_module.h"

using namespace kivo_win32;

namespace {

// LoadBitmap turns a resource into a bitmap of the display's own format.
Bitmap* NewDisplayCopy(const Bitmap& resource) {
    std::unique_ptr<Bitmap> copy = Bitmap::NewDeviceBitmap(resource.width, resource.height, kDisplayBitsPerPixel);
    for (int y = 0; y < resource.height; ++y) {
        for (int x = 0; x < resource.width; ++x) copy->SetPixel(x, y, resource.PixelAt(x, y));
    }
    Bitmap* adopted = copy.release();
    AdoptObject(adopted);
    return adopted;
}

}  // namespace

extern "C" {

// Only integer ids of the executable's own bitmaps are found: the system's
// OEM bitmaps (a null module) and named resources do not exist here.
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    if (hInstance != ExecutableModule() || !IS_INTRESOURCE(lpBitmapName)) return nullptr;
    const Bitmap* resource = FindExecutableBitmap(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(lpBitmapName)));
    if (resource == nullptr) return nullptr;
    return static_cast<HBITMAP>(HandleOf(NewDisplayCopy(*resource)));
}

}  // extern "C"
