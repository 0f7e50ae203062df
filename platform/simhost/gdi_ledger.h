// The plug-ins' GDI calls, routed through the host when a plug-in is loaded.
#ifndef SIMHOST_GDI_LEDGER_H
#define SIMHOST_GDI_LEDGER_H

#include <string>
#include <vector>

namespace simhost {

// Sends the GDI calls the loaded library imports to the ledger.
void RouteGdiCallsThroughLedger(void* library);

// The objects the plug-ins made and did not delete, for the audit.
std::vector<std::string> GdiObjectsLeft();

}  // namespace simhost

#endif
