// A library that declares the Windows calls itself, as one built against the
// real headers does, and leaves them undefined for the loader to bind by name
// to the ones already in the host process.
extern "C" {
struct Module;
#define IMPORTED __attribute__((stdcall))
IMPORTED Module* GetModuleHandleA(const char* name);
IMPORTED void* LoadBitmapA(Module* module, const char* name);
IMPORTED void* CreateCompatibleDC(void* dc);
IMPORTED void* SelectObject(void* dc, void* object);
IMPORTED int BitBlt(void* dc, int x, int y, int cx, int cy, void* source, int x1, int y1, unsigned long rop);
IMPORTED int DeleteObject(void* object);
IMPORTED int DeleteDC(void* dc);

// Copies executable bitmap `id` into `target` at (x, y); nonzero on success.
__attribute__((visibility("default"))) int DrawExecutableBitmap(void* target, unsigned id, int x, int y, int cx,
                                                                int cy) {
    void* bitmap = LoadBitmapA(GetModuleHandleA(nullptr), reinterpret_cast<const char*>(id));
    if (bitmap == nullptr) return 0;
    void* dc = CreateCompatibleDC(target);
    void* previous = SelectObject(dc, bitmap);
    int copied = BitBlt(target, x, y, cx, cy, dc, 0, 0, 0x00CC0020);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return copied;
}
}
