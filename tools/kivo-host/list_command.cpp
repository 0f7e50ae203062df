// kivo-host list PLUGIN [--version X] [--runtime]
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "commands.h"
#include "host_session.h"
#include "registration_listing.h"
#include "simulated_host.h"

namespace kivohost {

namespace {

const char kListUsage[] = "usage: kivo-host list PLUGIN [--version X] [--runtime]\n";
const char kVersionForm[] =
    "expected a decimal number (digits, optionally a point and digits, as in 5.9, 2008.01 or 7)";

struct ListRequest {
    std::string plugin;
    HostSetting host;
};

size_t SkipDigits(const std::string& text, size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at;
}

bool IsDecimal(const std::string& text) {
    size_t end = SkipDigits(text, 0);
    if (end == 0) return false;
    if (end < text.size() && text[end] == '.') {
        size_t fraction = end + 1;
        end = SkipDigits(text, fraction);
        if (end == fraction) return false;
    }
    return end == text.size();
}

// Empty when the version was taken, else what is wrong with it.
std::string ParseVersion(const std::string& text, double& version) {
    std::string refused = "--version \"" + text + "\" is not a version: ";
    if (!IsDecimal(text)) return refused + kVersionForm;
    version = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(version)) return refused + "too large";
    return "";
}

// Empty when the arguments make a request, else what is wrong with them.
std::string ParseListRequest(const std::vector<std::string>& arguments, ListRequest& request) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--runtime") {
            request.host.inRuntime = true;
        } else if (argument == "--version") {
            if (i + 1 == arguments.size()) return std::string("--version needs a value: ") + kVersionForm;
            std::string problem = ParseVersion(arguments[++i], request.host.version);
            if (!problem.empty()) return problem;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option \"" + argument + "\"";
        } else if (argument.empty()) {
            return "PLUGIN is empty";
        } else if (!request.plugin.empty()) {
            return "one PLUGIN only, but \"" + argument + "\" follows \"" + request.plugin + "\"";
        } else {
            request.plugin = argument;
        }
    }
    if (request.plugin.empty()) return "no PLUGIN given";
    return "";
}

}  // namespace

int ListCommand(const std::vector<std::string>& arguments) {
    ListRequest request;
    std::string problem = ParseListRequest(arguments, request);
    if (!problem.empty()) {
        std::cerr << "kivo-host list: " << problem << "\n" << kListUsage;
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
