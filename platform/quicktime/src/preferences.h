// QuickTime's preferences: atom containers kept by type in one file of the
// user's own settings folder.
#pragma once

#include <string>

namespace qts {

void SetPreferencesFolder(const char* folder);  // null: the default
std::string PreferencesFile();

}  // namespace qts
