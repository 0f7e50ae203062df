// Loops that call one entry many times, compiled the way the plug-ins are
// (position-independent, hidden visibility, no exceptions), so that a host
// binder or a QuickTime slot costs here what it costs inside Movora or
// Tabrin. Each loop has a twin that calls the same entry through a plain
// function pointer kept in memory: the difference between the two is the
// price of the slot.
#ifndef KIVO_BENCH_ENTRY_LOOPS_H
#define KIVO_BENCH_ENTRY_LOOPS_H

#include <stdint.h>

#include "host/kivo_records.h"

#define KIVO_BENCH_EXPORT extern "C" __attribute__((visibility("default")))

typedef void(KIVO_CALL* ObjectEntry)(HostObject object);
typedef void(__attribute__((cdecl))* HandleEntry)(char** handle);
typedef void*(__attribute__((cdecl))* QuickTimeDispatcher)(const char* operation);

// Host entries, through the binder of KIVOLockObject (Tabrin's copy of host/).
KIVO_BENCH_EXPORT void KivoBenchUseResolver(HostEntryResolver resolver);
KIVO_BENCH_EXPORT void KivoBenchLockThroughBinder(HostObject object, int32_t calls);
KIVO_BENCH_EXPORT void KivoBenchUseLockEntry(ObjectEntry entry);
KIVO_BENCH_EXPORT void KivoBenchLockDirectly(HostObject object, int32_t calls);

// QuickTime operations, through the slot of HLock (Movora's operation table).
KIVO_BENCH_EXPORT void KivoBenchUseDispatcher(QuickTimeDispatcher dispatcher);
KIVO_BENCH_EXPORT void KivoBenchHLockThroughSlot(char** handle, int32_t calls);
KIVO_BENCH_EXPORT void KivoBenchUseHLockEntry(HandleEntry entry);
KIVO_BENCH_EXPORT void KivoBenchHLockDirectly(char** handle, int32_t calls);

#endif
