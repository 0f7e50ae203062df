// FSSpecs over native paths: an FSSpec names a folder this
// QuickTime has met (by number) and a leaf name, so that it can also name a
// file that does not exist yet.
#ifndef QTS_FILE_SPECS_H
#define QTS_FILE_SPECS_H

#include <string>

#include "qt_api.h"

namespace qts {

// The native path a spec names; false for a spec this QuickTime never made.
bool FileSpecPath(const FSSpec* spec, std::string* path);

enum class PathKind { kMissing, kFile, kFolder };
PathKind KindOfPath(const std::string& path);

// Whether the file may not be written: no write permission bit on Linux, the
// read-only attribute on Windows (whoever the user is).
bool IsReadOnlyFile(const std::string& path);

// The path an alias handle made by QTNewAlias holds; false for anything else.
bool AliasPath(Handle alias, std::string* path);

}  // namespace qts

#endif
