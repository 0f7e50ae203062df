#include "plugin_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "gdi_ledger.h"
#include "program_files.h"
#include "simulated_host.h"

namespace simhost {

std::string PluginLibrary::PathOf(const std::string& pluginName) {
#ifdef _WIN32
    return ProgramDirectory() + pluginName + ".dll";
#else
    return ProgramDirectory() + pluginName + ".so";
#endif
}

bool PluginLibrary::Load(const std::string& path, HostEntryResolver resolver) {
    Unload();
#ifdef _WIN32
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (handle_ == nullptr) return false;
    RouteGdiCallsThroughLedger(handle_);
    auto main = reinterpret_cast<KIVOPluginMainFunction>(Symbol("KIVOPluginMain"));
    if (main == nullptr) {
        Unload();
        return false;
    }
    BeginLoading(handle_);
    main(resolver != nullptr ? resolver : Resolver());
    BeginLoading(nullptr);
    return true;
}

void PluginLibrary::Unload() {
    if (handle_ == nullptr) return;
    ForgetRegistrationsOf(handle_);
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
}

void* PluginLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

}  // namespace simhost
