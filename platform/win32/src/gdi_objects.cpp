/*
 * Keeps the set of live object addresses; a handle is good while its address is in it. Adopting an
 * object inserts it, and destroying one erases it before the delete. Both typed lookups share one
 * search, which settles address and kind before they downcast.
 */
#include "gdi_objects.h"

#include <unordered_set>

#include "bitmap.h"
#include "memory_dc.h"

namespace kivo_win32 {
namespace {

std::unordered_set<GdiObject*>& LiveObjects() {
    static std::unordered_set<GdiObject*> live;
    return live;
}

GdiObject* FindLive(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = static_cast<GdiObject*>(handle);
    if (object == nullptr) return nullptr;
    // The stock bitmap is not in the set, so it is matched here, before the membership test would
    // reject it.
    if (object == StockBitmap()) return kind == ObjectKind::Bitmap ? object : nullptr;
    if (LiveObjects().count(object) == 0 || object->kind != kind) return nullptr;
    return object;
}

}  // namespace

void AdoptObject(GdiObject* object) { LiveObjects().insert(object); }

void DestroyObject(GdiObject* object) {
    LiveObjects().erase(object);
    delete object;
}

Bitmap* FindBitmap(HGDIOBJ handle) { return static_cast<Bitmap*>(FindLive(handle, ObjectKind::Bitmap)); }

MemoryDC* FindMemoryDC(HGDIOBJ handle) { return static_cast<MemoryDC*>(FindLive(handle, ObjectKind::MemoryDC)); }

Bitmap* StockBitmap() {
    static Bitmap* const stock = Bitmap::NewDeviceBitmap(1, 1, 1).release();
    return stock;
}

unsigned LiveObjectCount() { return static_cast<unsigned>(LiveObjects().size()); }

}  // namespace kivo_win32
