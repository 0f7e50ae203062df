// Host calls through a filled binder, and the same entry called directly.
#include "entry_loops.h"
#include "host/host_binders.h"

// Read from memory on every call, as a pointer a plug-in kept would be.
ObjectEntry g_lockEntry = nullptr;

void KivoBenchUseResolver(HostEntryResolver resolver) { kivo::g_resolver = resolver; }

void KivoBenchLockThroughBinder(HostObject object, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) kivo::KIVOLockObject(object);
}

void KivoBenchUseLockEntry(ObjectEntry entry) { g_lockEntry = entry; }

void KivoBenchLockDirectly(HostObject object, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) g_lockEntry(object);
}
