// What a plug-in registered with the simulated host, printed the way the
// development environment offers it: controls, classes, class extensions and
// module methods, each with its properties, methods and events.
#ifndef KIVO_HOST_REGISTRATION_LISTING_H
#define KIVO_HOST_REGISTRATION_LISTING_H

#include <ostream>
#include <string>

namespace kivohost {

// Read while the plug-in is loaded: the records live in its data.
void PrintRegistrations(std::ostream& out);

// "StandardToolbarItem, ToolbarItem", or "nothing".
std::string SummarizeRegistrations();

}  // namespace kivohost

#endif
