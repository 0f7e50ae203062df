// The entries as a plug-in is handed them: each call is counted, and those
// that make a new string or object can be told to answer nil, the way a host
// that runs out of memory does, so that tests can walk every path on which a
// plug-in meets a nil it did not expect. Otherwise they are the host's own.
#include <cstring>
#include <type_traits>

#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

template <typename Result>
constexpr bool kMakesValue = std::is_same_v<Result, HostString> || std::is_same_v<Result, HostObject>;

template <typename Result>
Result NilOf() {
    return Result();
}

bool ThisCallFails() { return State().valueEntryFailure.ThisCallFails(); }

namespace facing {
#define SIMHOST_FACING_ENTRY(by, result, name, parameters, arguments, missing) \
    result KIVO_CALL name parameters {                                         \
        ++State().entryCalls;                                                  \
        if (kMakesValue<result> && ThisCallFails()) return NilOf<result>();    \
        return entry::name arguments;                                          \
    }
KIVO_HOST_ENTRIES(SIMHOST_FACING_ENTRY)
#undef SIMHOST_FACING_ENTRY
}  // namespace facing

struct FacingEntry {
    const char* name;
    void* address;
};

#define SIMHOST_FACING_ADDRESS(by, result, name, parameters, arguments, missing) \
    {#name, reinterpret_cast<void*>(&facing::name)},
const FacingEntry kFacingEntries[] = {KIVO_HOST_ENTRIES(SIMHOST_FACING_ADDRESS)};
#undef SIMHOST_FACING_ADDRESS

}  // namespace

void* PluginFacingEntry(const char* name) {
    for (const FacingEntry& e : kFacingEntries) {
        if (std::strcmp(e.name, name) == 0) return e.address;
    }
    return nullptr;
}

void FailNthValueEntry(int n) { State().valueEntryFailure.Arm(n); }

int ValueEntryCalls() { return State().valueEntryFailure.calls; }

int EntryCalls() { return State().entryCalls; }

}  // namespace simhost
