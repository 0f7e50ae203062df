// The generated binders: one HostEntrySlot per entry of this deliverable.
#include "host_binders.h"

namespace kivo {

HostEntryResolver g_resolver = nullptr;

void* ResolveHostEntry(const char* name) { return g_resolver != nullptr ? g_resolver(name) : nullptr; }

namespace {

void* Bind(HostEntrySlot& slot, const char* name) {
    void* address = ResolveHostEntry(name);
    if (address != nullptr) slot.address = address;
    return address;
}

}  // namespace

// A failed lookup is not remembered: the slot keeps FirstUse, and the next
// use asks the host again.
#define KIVO_DEFINE_BINDER(by, result, name, parameters, arguments, missing)                        \
    KIVO_BOUND_BY_##by(HostEntrySlot name##Slot = {KIVO_FUNCTION(name##FirstUse)};                  \
                       __attribute__((noinline, cold)) result KIVO_CALL name##FirstUse parameters { \
                           typedef result(KIVO_CALL* Entry) parameters;                             \
                           void* entryAddress = Bind(name##Slot, #name);                            \
                           if (entryAddress == nullptr) return missing;                             \
                           return reinterpret_cast<Entry>(entryAddress) arguments;                  \
                       })
KIVO_HOST_ENTRIES(KIVO_DEFINE_BINDER)
#undef KIVO_DEFINE_BINDER

}  // namespace kivo
