// The host's side of every entry: the same names, arguments and results that
// the plug-ins' binders are generated from.
#ifndef SIMHOST_HOST_ENTRIES_H
#define SIMHOST_HOST_ENTRIES_H

#include "host/host_entries.def"
#include "host/kivo_records.h"

namespace simhost {
namespace entry {

#define SIMHOST_DECLARE_ENTRY(by, result, name, parameters, arguments, missing) result KIVO_CALL name parameters;
KIVO_HOST_ENTRIES(SIMHOST_DECLARE_ENTRY)
#undef SIMHOST_DECLARE_ENTRY

}  // namespace entry
}  // namespace simhost

#endif
