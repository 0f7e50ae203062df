// The host's entries as a plug-in reaches them: looked up by name through the
// resolver and called with the argument lists of host/host_entries.def, cdecl.
#ifndef KIVO_TESTS_SIMULATED_HOST_ENTRIES_H
#define KIVO_TESTS_SIMULATED_HOST_ENTRIES_H

#include <string>
#include <vector>

#include "host/host_entries.def"
#include "host/kivo_records.h"
#include "host_entry_table.h"
#include "simulated_host.h"

namespace kivotest {
namespace entries {

#define KIVOTEST_ENTRY_TYPE(by, result, name, parameters, arguments, missing) \
    typedef result(KIVO_CALL* name##Function) parameters;
KIVO_HOST_ENTRIES(KIVOTEST_ENTRY_TYPE)
#undef KIVOTEST_ENTRY_TYPE

template <typename Function>
Function Resolve(const char* name) {
    return reinterpret_cast<Function>(simhost::Resolver()(name));
}

// Every entry name, as the host's interface lists them.
inline std::vector<std::string> DocumentedNames() {
    std::vector<std::string> names;
    for (const HostEntryRow& row : kHostEntryTable) names.push_back(row.name);
    return names;
}

}  // namespace entries
}  // namespace kivotest

// HOST(KIVOLockString)(text): the entry of that name, resolved now.
#define HOST(name) (::kivotest::entries::Resolve<::kivotest::entries::name##Function>(#name))

#endif
