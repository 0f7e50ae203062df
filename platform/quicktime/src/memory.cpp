#include "memory.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lifetimes.h"
#include "operation.h"

namespace qts {
namespace {

// The master pointer comes first so that a Handle is the block's address.
struct HandleBlock {
    Ptr master;
    Size size;
    bool locked;
    HandleKind kind;
};
static_assert(offsetof(HandleBlock, master) == 0, "a Handle addresses its block");

struct MemoryState {
    std::unordered_set<HandleBlock*> handles;
    std::unordered_map<Ptr, Size> pointers;
    // Disposed of, kept so that their addresses are not handed out again.
    std::vector<HandleBlock*> retiredHandles;
    std::vector<Ptr> retiredPointers;

    void Clear() {
        for (HandleBlock* block : handles) {
            std::free(block->master);
            delete block;
        }
        handles.clear();
        for (auto& entry : pointers) std::free(entry.first);
        pointers.clear();
        for (HandleBlock* block : retiredHandles) delete block;
        retiredHandles.clear();
        for (Ptr p : retiredPointers) std::free(p);
        retiredPointers.clear();
    }
    ~MemoryState() { Clear(); }
};

MemoryState& State() {
    static MemoryState state;
    return state;
}

HandleBlock* BlockOf(Handle h) {
    auto* block = reinterpret_cast<HandleBlock*>(h);
    return Checked(State().handles.count(block) ? block : nullptr, ObjectKind::kHandle, h);
}

// malloc(0) may answer null; an empty handle still has a master pointer.
Ptr AllocateBytes(Size size, bool clear) {
    size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
    return static_cast<Ptr>(clear ? std::calloc(1, bytes) : std::malloc(bytes));
}

}  // namespace

Handle AllocateHandle(Size size, bool clear, HandleKind kind) {
    if (size < 0) return nullptr;
    Ptr bytes = AllocateBytes(size, clear);
    if (!bytes) return nullptr;
    auto* block = new HandleBlock{bytes, size, false, kind};
    State().handles.insert(block);
    return &block->master;
}

Handle CopyIntoNewHandle(const void* bytes, Size size, HandleKind kind) {
    Handle h = AllocateHandle(size, false, kind);
    if (h && size > 0) std::memcpy(*h, bytes, static_cast<size_t>(size));
    return h;
}

bool IsLiveHandle(Handle h) { return BlockOf(h) != nullptr; }

void DisposeLiveHandle(Handle h) {
    HandleBlock* block = BlockOf(h);
    if (!block) return;
    State().handles.erase(block);
    std::free(block->master);
    block->master = nullptr;
    State().retiredHandles.push_back(block);
}

Size BlockSizeAt(const void* bytes) {
    for (HandleBlock* block : State().handles)
        if (block->master == bytes) return block->size;
    return -1;
}

Size HandleBytes(Handle h) {
    HandleBlock* block = BlockOf(h);
    return block ? block->size : -1;
}

OSErr ResizeHandle(Handle h, Size size) {
    HandleBlock* block = BlockOf(h);
    if (!block) return nilHandleErr;
    if (size < 0) return memFullErr;
    if (size > block->size && block->locked) return memLockedErr;
    if (size <= block->size) {
        block->size = size;
        return noErr;
    }
    void* grown = std::realloc(block->master, static_cast<size_t>(size));
    if (!grown) return memFullErr;
    block->master = static_cast<Ptr>(grown);
    block->size = size;
    return noErr;
}

OSErr AppendToHandle(Handle h, const void* bytes, Size size) {
    Size old = HandleBytes(h);
    if (old < 0) return nilHandleErr;
    if (size < 0) return paramErr;
    OSErr err = ResizeHandle(h, old + size);
    if (err == noErr && size > 0) std::memcpy(*h + old, bytes, static_cast<size_t>(size));
    return err;
}

HandleKind KindOf(Handle h) {
    HandleBlock* block = BlockOf(h);
    return block ? block->kind : HandleKind::kPlain;
}

void SetKind(Handle h, HandleKind kind) {
    if (HandleBlock* block = BlockOf(h)) block->kind = kind;
}

bool IsLocked(Handle h) {
    HandleBlock* block = BlockOf(h);
    return block && block->locked;
}

void SetLocked(Handle h, bool locked) {
    if (HandleBlock* block = BlockOf(h)) block->locked = locked;
}

int32_t LiveHandleCount(HandleKind kind) {
    int32_t count = 0;
    for (HandleBlock* block : State().handles) count += block->kind == kind;
    return count;
}

Ptr AllocatePointer(Size size, bool clear) {
    if (size < 0) return nullptr;
    Ptr p = AllocateBytes(size, clear);
    if (p) State().pointers[p] = size;
    return p;
}

bool IsLivePointer(Ptr p) {
    bool live = State().pointers.count(p) != 0;
    if (!live && p) CountMisuse(ObjectKind::kPointer, p);
    return live;
}

void DisposeLivePointer(Ptr p) {
    if (State().pointers.erase(p)) State().retiredPointers.push_back(p);
}

Size PointerBytes(Ptr p) {
    auto found = State().pointers.find(p);
    if (found == State().pointers.end()) {
        if (p) CountMisuse(ObjectKind::kPointer, p);
        return -1;
    }
    return found->second;
}

int32_t LivePointerCount() { return static_cast<int32_t>(State().pointers.size()); }

void DisposeAllMemory() { State().Clear(); }

}  // namespace qts

using qts::ErrorFamily;

namespace {

Handle NewHandleOf(Size byteCount, bool clear) {
    return qts::Operation(ErrorFamily::kMemory, Handle{nullptr}, [&] {
        Handle h = qts::AllocateHandle(byteCount, clear);
        qts::SetMemError(h ? noErr : memFullErr);
        return h;
    });
}

Ptr NewPtrOf(Size byteCount, bool clear) {
    return qts::Operation(ErrorFamily::kMemory, Ptr{nullptr}, [&] {
        Ptr p = qts::AllocatePointer(byteCount, clear);
        qts::SetMemError(p ? noErr : memFullErr);
        return p;
    });
}

// The Memory Manager's calls on an existing handle answer nilHandleErr
// through MemError when the handle is not one.
bool CheckHandle(Handle h) {
    bool live = qts::IsLiveHandle(h);
    qts::SetMemError(live ? noErr : nilHandleErr);
    return live;
}

}  // namespace

QT_API(Handle) NewHandle(Size byteCount) { return NewHandleOf(byteCount, false); }
QT_API(Handle) NewHandleClear(Size byteCount) { return NewHandleOf(byteCount, true); }

QT_API(void) DisposeHandle(Handle h) {
    qts::Accessor([&] {
        if (CheckHandle(h)) qts::DisposeLiveHandle(h);
    });
}

QT_API(Size) GetHandleSize(Handle h) {
    return qts::Accessor(Size{0}, [&] { return CheckHandle(h) ? qts::HandleBytes(h) : 0; });
}

QT_API(void) SetHandleSize(Handle h, Size newSize) {
    qts::Operation(ErrorFamily::kMemory, 0, [&] {
        qts::SetMemError(qts::ResizeHandle(h, newSize));
        return 0;
    });
}

QT_API(void) HLock(Handle h) {
    qts::Accessor([&] {
        if (CheckHandle(h)) qts::SetLocked(h, true);
    });
}

QT_API(void) HUnlock(Handle h) {
    qts::Accessor([&] {
        if (CheckHandle(h)) qts::SetLocked(h, false);
    });
}

QT_API(SignedByte) HGetState(Handle h) {
    return qts::Accessor(SignedByte{0}, [&] {
        if (!CheckHandle(h)) return SignedByte{0};
        return static_cast<SignedByte>(qts::IsLocked(h) ? kHandleLockedMask : 0);
    });
}

QT_API(void) HSetState(Handle h, SignedByte flags) {
    qts::Accessor([&] {
        if (CheckHandle(h)) qts::SetLocked(h, (static_cast<uint8_t>(flags) & kHandleLockedMask) != 0);
    });
}

// Blocks never move behind the caller's back here, so there is nothing to
// move high.
QT_API(void) MoveHHi(Handle h) {
    qts::Accessor([&] { CheckHandle(h); });
}

QT_API(OSErr) PtrToHand(const void* srcPtr, Handle* dstHndl, Size size) {
    return qts::Operation(ErrorFamily::kMemory, OSErr{memFullErr}, [&]() -> OSErr {
        if (!dstHndl || size < 0 || (!srcPtr && size > 0)) {
            qts::SetMemError(paramErr);
            return paramErr;
        }
        *dstHndl = qts::CopyIntoNewHandle(srcPtr, size);
        OSErr err = *dstHndl ? noErr : memFullErr;
        qts::SetMemError(err);
        return err;
    });
}

QT_API(OSErr) PtrAndHand(const void* ptr1, Handle hand2, Size size) {
    return qts::Operation(ErrorFamily::kMemory, OSErr{memFullErr}, [&]() -> OSErr {
        OSErr err = (!ptr1 && size > 0) ? OSErr{paramErr} : qts::AppendToHandle(hand2, ptr1, size);
        qts::SetMemError(err);
        return err;
    });
}

QT_API(OSErr) HandToHand(Handle* theHndl) {
    return qts::Operation(ErrorFamily::kMemory, OSErr{memFullErr}, [&]() -> OSErr {
        if (!theHndl || !CheckHandle(*theHndl)) return nilHandleErr;
        Handle copy = qts::CopyIntoNewHandle(**theHndl, qts::HandleBytes(*theHndl));
        OSErr err = copy ? noErr : memFullErr;
        if (copy) *theHndl = copy;
        qts::SetMemError(err);
        return err;
    });
}

QT_API(Ptr) NewPtr(Size byteCount) { return NewPtrOf(byteCount, false); }
QT_API(Ptr) NewPtrClear(Size byteCount) { return NewPtrOf(byteCount, true); }

QT_API(void) DisposePtr(Ptr p) {
    qts::Accessor([&] {
        bool live = qts::IsLivePointer(p);
        qts::SetMemError(live ? noErr : memWZErr);
        if (live) qts::DisposeLivePointer(p);
    });
}

QT_API(Size) GetPtrSize(Ptr p) {
    return qts::Accessor(Size{0}, [&] {
        Size size = qts::PointerBytes(p);
        qts::SetMemError(size < 0 ? memWZErr : noErr);
        return size < 0 ? 0 : size;
    });
}

QT_API(void) BlockMove(const void* srcPtr, void* destPtr, Size byteCount) {
    if (srcPtr && destPtr && byteCount > 0) std::memmove(destPtr, srcPtr, static_cast<size_t>(byteCount));
}

QT_API(void) BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount) { BlockMove(srcPtr, destPtr, byteCount); }
