// What the plug-ins register, in the demonstration as kivo-host list prints
// it.
#include "demo.h"
#include "demo_media.h"
#include "registration_listing.h"

namespace kivohost {

void PrintListing(const DemoContext& context, const std::string& plugin, const HostSetting& host) {
    context.out << plugin << " on " << DescribeHost(host) << ":\n\n";
    PrintRegistrations(context.out);
}

bool RunMovoraListingDemo(const DemoContext& context) {
    MediaSession session(context);
    if (!session.loaded()) return false;
    PrintListing(context, "Movora", session.host());
    return session.Close(context);
}

}  // namespace kivohost
