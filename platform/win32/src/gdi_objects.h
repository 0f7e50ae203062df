// The handle table behind every HDC and HBITMAP this library gives out.
#ifndef KIVO_WIN32_SRC_GDI_OBJECTS_H
#define KIVO_WIN32_SRC_GDI_OBJECTS_H

#include <windows.h>

namespace kivo_win32 {

struct Bitmap;
struct MemoryDC;

enum class ObjectKind { Bitmap, MemoryDC };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
};

// A handle is the address of the object's GdiObject part.
inline HGDIOBJ HandleOf(GdiObject* object) { return object; }

// Takes ownership of a new object and makes its address a live handle.
void AdoptObject(GdiObject* object);
// Ends a live handle and frees its object.
void DestroyObject(GdiObject* object);

// A handle is only ever compared against the table, never dereferenced first,
// so stale or made-up handles are rejected instead of crashing, as in GDI.
Bitmap* FindBitmap(HGDIOBJ handle);
MemoryDC* FindMemoryDC(HGDIOBJ handle);

// The 1x1 monochrome bitmap that every new memory DC starts with. It is a
// stock object: shared, never counted as live, and never destroyed.
Bitmap* StockBitmap();

unsigned LiveObjectCount();

}  // namespace kivo_win32

#endif
