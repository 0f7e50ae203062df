// Between host values and QuickTime values. None takes over or releases a
// reference to its arguments; results that are references are new and
// belong to the caller.
#ifndef MOVORA_CONVERSIONS_H
#define MOVORA_CONVERSIONS_H

#include "host/host_binders.h"
#include "quicktime_types.h"

namespace movora {

HostObject MakeHostMovie(qt::Movie movie);
HostObject MakeHostEditableMovie(qt::Movie movie);
HostString FolderItemToSystemPath(HostObject folderItem);
bool FolderItemToFileSpec(qt::FSSpec* spec, HostObject folderItem);
qt::OSType HostStringToFourCC(HostString text);
HostString FourCCToHostString(qt::OSType code);
HostString BuildHostString(const void* bytes, int32_t length, uint32_t encoding);

}  // namespace movora

#endif
