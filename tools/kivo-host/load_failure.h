// Why a library did not load as a plug-in, in words a user can act on.
#ifndef KIVO_HOST_LOAD_FAILURE_H
#define KIVO_HOST_LOAD_FAILURE_H

#include <string>

#include "plugin_library.h"

namespace kivohost {

// The reason for a failed load of the library at path: "not found", what its
// header shows to be wrong, "not a plug-in: ...", else the loader's words.
std::string WhyNotLoaded(const std::string& path, const simhost::LoadResult& result);

}  // namespace kivohost

#endif
