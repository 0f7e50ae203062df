// kivo-host list PLUGIN [--version X] [--runtime]
#include <cstdlib>
#include <iostream>

#include "commands.h"
#include "host_session.h"
#include "registration_listing.h"
#include "simulated_host.h"

namespace kivohost {

namespace {

struct ListRequest {
    std::string plugin;
    HostSetting host;
};

bool ParseVersion(const std::string& text, double& version) {
    char* end = nullptr;
    version = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

bool ParseListRequest(const std::vector<std::string>& arguments, ListRequest& request) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--runtime") {
            request.host.inRuntime = true;
        } else if (argument == "--version" && i + 1 < arguments.size()) {
            if (!ParseVersion(arguments[++i], request.host.version)) return false;
        } else if (argument.rfind("--", 0) == 0 || !request.plugin.empty()) {
            return false;
        } else {
            request.plugin = argument;
        }
    }
    return !request.plugin.empty();
}

}  // namespace

int ListCommand(const std::vector<std::string>& arguments) {
    ListRequest request;
    if (!ParseListRequest(arguments, request)) {
        std::cerr << "usage: kivo-host list PLUGIN [--version X] [--runtime]\n";
        return kExitUsage;
    }
    HostSession session(request.host);
    if (!session.Load(request.plugin)) {
        std::cerr << "kivo-host: " << session.LoadFailure() << "\n";
        return kExitFailed;
    }
    std::cout << request.plugin << " on " << DescribeHost(request.host) << ", interface version "
              << simhost::ReportedInterfaceVersion() << "\n\n";
    PrintRegistrations(std::cout);
    return ReportAudit(request.plugin, session.Close()) ? kExitOk : kExitFailed;
}

}  // namespace kivohost
