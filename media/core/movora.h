// Movora's process-wide state and the records it registers.
#ifndef MOVORA_MOVORA_H
#define MOVORA_MOVORA_H

#include "functions/module_methods.h"
#include "host/host_binders.h"

namespace movora {

// Non-zero once the host reported its movie support usable; set once at
// start-up, before anything is registered.
extern int32_t g_quickTimeReady;

extern ClassDefinition g_pictureMovieTrackClass;
extern ClassDefinition g_statusFilterClass;
extern ClassDefinition g_actionFilterClass;
extern ClassDefinition g_componentInformationClass;

extern ClassExtensionDefinition g_movieExtension;
extern ClassExtensionDefinition g_moviePlayerExtension;
extern ClassExtensionDefinition g_folderItemExtension;
extern ClassExtensionDefinition g_pictureExtension;

extern MethodDefinition g_moduleMethods[kModuleMethodCount];

// What an Integer result that carries a QuickTime result code gives when the
// plug-in's own checks stopped the method before QuickTime could answer.
constexpr int32_t kPluginCheckFailed = -1;

// QuickTime 7 or later answers Gestalt 'qtim': what property-based movie
// creation needs. False when Gestalt cannot answer.
bool QuickTimeIs7OrLater();

// Writes the list's declarations without their default values; for hosts
// that do not know defaults. Buffers live as long as the process.
void StripDefaultValues(MethodDefinition* methods, uint32_t count);

}  // namespace movora


#endif
