// Loops that call one entry many times, compiled the way the plug-ins are
// (position-independent on Linux, hidden visibility, no exceptions), so that
// a host binder or a QuickTime operation costs here what it costs inside
// Tabrin or Movora. Each loop has a twin that makes the same call the plain
// way; the difference between the two is the price of the plug-in's way.
#ifndef KIVO_BENCH_ENTRY_LOOPS_H
#define KIVO_BENCH_ENTRY_LOOPS_H

#include <stdint.h>

#include "host/kivo_records.h"

#ifdef _WIN32
#ifdef KIVO_BENCH_BUILDING_LOOPS
#define KIVO_BENCH_EXPORT extern "C" __declspec(dllexport)
#else
#define KIVO_BENCH_EXPORT extern "C" __declspec(dllimport)
#endif
#else
#define KIVO_BENCH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

typedef void(KIVO_CALL* ObjectEntry)(HostObject object);

// Host entries: KIVOLockObject through its binder (Tabrin's copy of host/),
// and through a plain function pointer kept in memory.
KIVO_BENCH_EXPORT void KivoBenchUseResolver(HostEntryResolver resolver);
KIVO_BENCH_EXPORT void KivoBenchLockThroughBinder(HostObject object, int32_t calls);
KIVO_BENCH_EXPORT void KivoBenchUseLockEntry(ObjectEntry entry);
KIVO_BENCH_EXPORT void KivoBenchLockDirectly(HostObject object, int32_t calls);

// QuickTime operations: HLock through Movora's own stub (its operation
// table, its dispatcher slot bound by its own ReachQuickTime), and through
// the stub of QuickTime's client library, `mov eax, selector` then
// `jmp [dispatcher]`, as any QuickTime for Windows program reaches it. Both
// reach the same theQuickTimeDispatcher.
KIVO_BENCH_EXPORT bool KivoBenchReachQuickTime();
KIVO_BENCH_EXPORT void KivoBenchHLockThroughMovora(char** handle, int32_t calls);
KIVO_BENCH_EXPORT void KivoBenchUseClientDispatcher(void* dispatcher);
KIVO_BENCH_EXPORT void KivoBenchHLockThroughClientStub(char** handle, int32_t calls);

#endif
