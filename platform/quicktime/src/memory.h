// Memory Manager handles and pointers. A handle addresses its block's master
// pointer, which addresses the bytes; every live handle and pointer is
// registered, so that a stale or foreign one is refused instead of followed.
#ifndef QTS_MEMORY_H
#define QTS_MEMORY_H

#include <stdint.h>

#include "qt_api.h"

namespace qts {

enum class HandleKind { kPlain, kAtomContainer };

// Null when the bytes cannot be had (the caller reports memFullErr).
Handle AllocateHandle(Size size, bool clear, HandleKind kind = HandleKind::kPlain);
// A new handle holding a copy of `size` bytes at `bytes`.
Handle CopyIntoNewHandle(const void* bytes, Size size, HandleKind kind = HandleKind::kPlain);
bool IsLiveHandle(Handle h);
void DisposeLiveHandle(Handle h);
Size HandleBytes(Handle h);  // -1 for no live handle
// The size of the live handle whose block begins at `bytes`; -1 for none.
Size BlockSizeAt(const void* bytes);
// Grows or shrinks in place of the caller; a locked handle cannot move, so it
// cannot grow.
OSErr ResizeHandle(Handle h, Size size);
OSErr AppendToHandle(Handle h, const void* bytes, Size size);
HandleKind KindOf(Handle h);
void SetKind(Handle h, HandleKind kind);
bool IsLocked(Handle h);
void SetLocked(Handle h, bool locked);
int32_t LiveHandleCount(HandleKind kind);

Ptr AllocatePointer(Size size, bool clear);
bool IsLivePointer(Ptr p);
void DisposeLivePointer(Ptr p);
Size PointerBytes(Ptr p);
int32_t LivePointerCount();

void DisposeAllMemory();

}  // namespace qts

#endif
