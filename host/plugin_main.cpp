// The one export of each deliverable.
#include "host_binders.h"
#include "host_version.h"

#ifdef _WIN32
#define KIVO_EXPORT __declspec(dllexport)
#else
#define KIVO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef KIVO_FOR_MOVORA
double kivo::g_hostVersion = 0.0;
#endif

namespace {

template <typename Entry>
Entry LookUpOnce(const char* name) {
    return reinterpret_cast<Entry>(kivo::ResolveHostEntry(name));
}

}  // namespace

extern "C" KIVO_EXPORT void KIVO_CALL KIVOPluginMain(HostEntryResolver resolver) {
    kivo::g_resolver = resolver;

    typedef void(KIVO_CALL * ReportVersion)(int32_t);
    if (ReportVersion report = LookUpOnce<ReportVersion>("RegisterPluginVersion")) {
        report(kKIVOInterfaceVersion);
    }

#ifdef KIVO_FOR_MOVORA
    typedef double(KIVO_CALL * ReadVersion)();
    if (ReadVersion read = LookUpOnce<ReadVersion>("KIVOGetKXVersion")) {
        kivo::g_hostVersion = read();
    }
#endif

    kivo::PluginStartUp();
}
