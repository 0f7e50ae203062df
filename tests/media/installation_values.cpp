/*
 * Sets and clears the values that name a QuickTime folder, in the machine hive of the registry on
 * Windows and in the process's environment elsewhere.
 */
#include "installation_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivotest {

#ifdef _WIN32
const char kInstallationKey[] = "Software\\Apple Computer, Inc.\\QuickTime";

void SetInstallationValue(const char* name, const std::string& folder) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallationKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null, as REG_SZ data needs: a folder of 10 characters is
    // written as 11 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

void ClearInstallationValues() {
    HKEY key;
    // With no key there is nothing to delete, so a failed open ends the call quietly.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallationKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    for (const char* name : {"QTSysDir", "QuickTime.qts folder", "QTExtDir"}) RegDeleteValueA(key, name);
    RegCloseKey(key);
}
#else
void SetInstallationValue(const char* name, const std::string& folder) { setenv(name, folder.c_str(), 1); }
void ClearInstallationValues() {
    for (const char* name : {"QTSysDir", "QTExtDir"}) unsetenv(name);
}
#endif

}  // namespace kivotest
