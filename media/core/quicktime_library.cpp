// Finding QuickTime.qts: the copy already loaded in the process, then the
// folders that QuickTime's installation names, then the system's own search.
// Nothing is kept from a failed attempt, so the next operation tries again.
#include "quicktime.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <stdlib.h>
#endif

namespace qt {

namespace {

const char kLibraryName[] = "QuickTime.qts";

// A folder and the library's name, or false when they do not fit.
bool JoinPath(char* out, size_t capacity, const char* folder, char separator) {
    size_t used = 0;
    for (const char* p = folder; *p != '\0'; ++p) {
        if (used + 1 >= capacity) return false;
        out[used++] = *p;
    }
    if (used > 0 && out[used - 1] != separator && out[used - 1] != '/') {
        if (used + 1 >= capacity) return false;
        out[used++] = separator;
    }
    for (const char* p = kLibraryName; *p != '\0'; ++p) {
        if (used + 1 >= capacity) return false;
        out[used++] = *p;
    }
    out[used] = '\0';
    return true;
}

#ifdef _WIN32

typedef HMODULE Library;

Library LoadFromFolder(const char* folder) {
    char path[MAX_PATH + 1];
    if (folder == nullptr || folder[0] == '\0' || !JoinPath(path, sizeof path, folder, '\\')) return nullptr;
    return LoadLibraryA(path);
}

// A string value of QuickTime's installation key, NUL-terminated whatever
// the registry holds; false when there is none.
bool ReadInstallationValue(const char* name, char* out, DWORD capacity) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Apple Computer, Inc.\\QuickTime", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0, size = capacity - 1;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    out[size < capacity ? size : capacity - 1] = '\0';
    return true;
}

Library LoadFromInstallationValue(const char* name) {
    char folder[MAX_PATH + 1];
    return ReadInstallationValue(name, folder, sizeof folder) ? LoadFromFolder(folder) : nullptr;
}

Library LoadFromSystemDirectory() {
    char folder[MAX_PATH + 1];
    UINT length = GetSystemDirectoryA(folder, sizeof folder);
    return length > 0 && length < sizeof folder ? LoadFromFolder(folder) : nullptr;
}

Library FindLibrary() {
    if (Library loaded = GetModuleHandleA(kLibraryName)) return loaded;
    Library library = LoadFromInstallationValue("QTSysDir");
    if (library == nullptr) library = LoadFromInstallationValue("QuickTime.qts folder");
    if (library == nullptr) library = LoadFromSystemDirectory();
    if (library == nullptr) library = LoadFromInstallationValue("QTExtDir");
    return library;
}

void* EntryOf(Library library, const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); }

#else

typedef void* Library;

Library LoadFromFolder(const char* folder) {
    char path[4096];
    if (folder == nullptr || folder[0] == '\0' || !JoinPath(path, sizeof path, folder, '/')) return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

// The environment stands in for the registry values of a Windows installation.
Library FindLibrary() {
    if (Library loaded = dlopen(kLibraryName, RTLD_NOW | RTLD_NOLOAD)) return loaded;
    Library library = LoadFromFolder(getenv("QTSysDir"));
    if (library == nullptr) library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) library = LoadFromFolder(getenv("QTExtDir"));
    return library;
}

void* EntryOf(Library library, const char* name) { return dlsym(library, name); }

#endif

}  // namespace

// QuickTime's client library treats QuickTime as unusable unless all three
// entries are there; only the dispatcher is called, component calls going
// through its CallComponent operation.
bool ReachQuickTime() {
    if (__builtin_expect(g_dispatcher != nullptr, 1)) return true;
    Library library = FindLibrary();
    if (library == nullptr) return false;
    void* dispatcher = EntryOf(library, "theQuickTimeDispatcher");
    if (dispatcher == nullptr || EntryOf(library, "_CallComponent") == nullptr ||
        EntryOf(library, "_CallComponentFunctionWithStorage") == nullptr) {
        return false;
    }
    g_dispatcher = dispatcher;
    return true;
}

}  // namespace qt
