// HLock through Movora's own stub, and through the stub of QuickTime's
// client library. Movora's side is its own code (core/quicktime_operations.cpp
// and core/quicktime_library.cpp, compiled here as in the plug-in): the first
// reach binds its dispatcher slot to the theQuickTimeDispatcher of the
// QuickTime.qts loaded in the process.
#include "core/quicktime.h"
#include "entry_loops.h"

// The client library's stub: the selector in EAX, then a jump through the
// dispatcher's address kept in memory, the caller's frame left as it is. Its
// selector is HLock's in Movora's table.
#define KIVO_BENCH_HLOCK_SELECTOR 0x00150019
#define KIVO_BENCH_STRING_OF(text) #text
#define KIVO_BENCH_STRING(macro) KIVO_BENCH_STRING_OF(macro)
namespace {
#define KIVO_BENCH_SELECTOR_OF(result, name, selector, parameters, arguments, missing) name##Selector = selector,
enum MovoraSelector : uint32_t { MOVORA_QUICKTIME_OPERATIONS(KIVO_BENCH_SELECTOR_OF) };
#undef KIVO_BENCH_SELECTOR_OF
static_assert(HLockSelector == KIVO_BENCH_HLOCK_SELECTOR, "the client stub's selector is HLock's");
}  // namespace

extern "C" {
void* g_clientDispatcher KIVO_LIBRARY_LOCAL = nullptr;
void KIVO_CALL KivoBenchClientHLock(char** handle) KIVO_LIBRARY_LOCAL;
}

#ifdef _WIN32
#define KIVO_BENCH_ASM_NAME(name) "_" name
#define KIVO_BENCH_ASM_FUNCTION(name) ".def " KIVO_BENCH_ASM_NAME(name) "; .scl 3; .type 32; .endef\n"
#define KIVO_BENCH_ASM_END(name)
#else
#define KIVO_BENCH_ASM_NAME(name) name
#define KIVO_BENCH_ASM_FUNCTION(name) ".hidden " name "\n.type " name ", @function\n"
#define KIVO_BENCH_ASM_END(name) ".size " name ", .-" name "\n"
#endif

asm(".text\n"
    ".p2align 4\n"
    ".globl " KIVO_BENCH_ASM_NAME("KivoBenchClientHLock") "\n"
    KIVO_BENCH_ASM_FUNCTION("KivoBenchClientHLock")
    KIVO_BENCH_ASM_NAME("KivoBenchClientHLock") ":\n"
    "  movl $" KIVO_BENCH_STRING(KIVO_BENCH_HLOCK_SELECTOR) ", %eax\n"
    "  jmp *" KIVO_BENCH_ASM_NAME("g_clientDispatcher") "\n"
    KIVO_BENCH_ASM_END("KivoBenchClientHLock"));

bool KivoBenchReachQuickTime() { return qt::ReachQuickTime(); }

void KivoBenchHLockThroughMovora(char** handle, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) qt::HLock(handle);
}

void KivoBenchUseClientDispatcher(void* dispatcher) { g_clientDispatcher = dispatcher; }

void KivoBenchHLockThroughClientStub(char** handle, int32_t calls) {
    for (int32_t i = 0; i < calls; ++i) KivoBenchClientHLock(handle);
}
