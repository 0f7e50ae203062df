// The generated binders: one HostEntrySlot per entry of this deliverable.
#include "host_binders.h"

namespace kivo {

HostEntryResolver g_resolver = nullptr;

void* ResolveHostEntry(const char* name) {
    return g_resolver != nullptr ? g_resolver(name) : nullptr;
}

namespace {

// A slot is filled by the first lookup that finds its entry and never
// changes afterwards; a failed lookup is not remembered.
struct HostEntrySlot {
    void* address;
};

inline void* Bind(HostEntrySlot& slot, const char* name) {
    void* address = ResolveHostEntry(name);
    if (address != nullptr) slot.address = address;
    return address;
}

}  // namespace

// The filled slot costs one test and one indirect call; only the first use
// (or a use while the host lacks the entry) takes the slow path.
#define KIVO_DEFINE_BINDER(by, result, name, parameters, arguments, missing)        \
    KIVO_BOUND_BY_##by(                                                              \
        static HostEntrySlot name##Slot;                                             \
        result name parameters {                                                     \
            typedef result(KIVO_CALL * Entry) parameters;                            \
            void* entryAddress = name##Slot.address;                                 \
            if (__builtin_expect(entryAddress == nullptr, 0)) {                      \
                entryAddress = Bind(name##Slot, #name);                              \
                if (entryAddress == nullptr) return missing;                         \
            }                                                                        \
            return reinterpret_cast<Entry>(entryAddress) arguments;                  \
        })
KIVO_HOST_ENTRIES(KIVO_DEFINE_BINDER)
#undef KIVO_DEFINE_BINDER

}  // namespace kivo
