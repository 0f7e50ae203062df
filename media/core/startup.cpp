// Start-up: declarations made fit for the host, QuickTime's readiness taken
// from the host, then every record handed over, classes first.
#include "host/host_version.h"
#include "movora.h"
#include "quicktime.h"

namespace movora {

int32_t g_quickTimeReady = 0;

namespace {

// Hosts before 6.0 read no default values in declarations. A version that
// does not compare (NaN) counts as new.
const double kDefaultsUnderstoodFrom = 6.0;

#define MOVORA_ADDRESS_OF(record) &record,
ClassDefinition* const kClasses[] = {MOVORA_CLASSES(MOVORA_ADDRESS_OF)};
ClassExtensionDefinition* const kExtensions[] = {MOVORA_EXTENSIONS(MOVORA_ADDRESS_OF)};
#undef MOVORA_ADDRESS_OF

}  // namespace

bool QuickTimeIs7OrLater() {
    const int32_t kQuickTime7 = 0x07000000;  // the major version is the top byte
    int32_t version = 0;
    return qt::Gestalt(qt::FourCC("qtim"), &version) == 0 && version >= kQuickTime7;
}

}  // namespace movora

void kivo::PluginStartUp() {
    using namespace movora;
    if (g_hostVersion < kDefaultsUnderstoodFrom) {
        StripDefaultValues(g_folderItemExtension.methods, g_folderItemExtension.methodCount);
    }
    g_quickTimeReady = KIVOenterMovies();
    for (ClassDefinition* record : kClasses) PluginRegisterClass(record);
    for (ClassExtensionDefinition* record : kExtensions) PluginRegisterClassExtension(record);
    for (MethodDefinition& record : g_moduleMethods) PluginRegisterMethod(&record);
}
