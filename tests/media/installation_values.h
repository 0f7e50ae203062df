// The values through which Movora finds an installed QuickTime: those of
// QuickTime's registry key on Windows (in the test prefix's own machine
// hive), environment variables standing in for them on Linux.
#ifndef KIVO_TESTS_MEDIA_INSTALLATION_VALUES_H
#define KIVO_TESTS_MEDIA_INSTALLATION_VALUES_H

#include <string>

namespace kivotest {

void SetInstallationValue(const char* name, const std::string& folder);
void ClearInstallationValues();

}  // namespace kivotest

#endif
