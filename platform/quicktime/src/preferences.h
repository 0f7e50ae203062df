// QuickTime's preferences: atom containers kept by type in one file of the
// user's own settings folder.
#ifndef QTS_PREFERENCES_H
#define QTS_PREFERENCES_H

#include <string>

namespace qts {

void SetPreferencesFolder(const char* folder);  // null: the default
std::string PreferencesFile();

}  // namespace qts

#endif
