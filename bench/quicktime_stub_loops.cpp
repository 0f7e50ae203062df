// QuickTime operations through a filled slot, and the same operation called
// directly. The slots are Movora's own (core/quicktime_operations.cpp); the
// QuickTime they are filled from is the dispatcher the benchmark hands over.
#include "core/quicktime.h"
#include "entry_loops.h"

namespace {
qt::QuickTimeEntries g_entries = {nullptr, nullptr, nullptr};
}  // namespace

HandleEntry g_hLockEntry = nullptr;

const qt::QuickTimeEntries* qt::LoadedQuickTime() {
    return g_entries.dispatcher != nullptr ? &g_entries : nullptr;
}

void KivoBenchUseDispatcher(QuickTimeDispatcher dispatcher) { g_entries.dispatcher = dispatcher; }

void KivoBenchHLockThroughSlot(char** handle, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) qt::HLock(handle);
}

void KivoBenchUseHLockEntry(HandleEntry entry) { g_hLockEntry = entry; }

void KivoBenchHLockDirectly(char** handle, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) g_hLockEntry(handle);
}
