#include "host_session.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "load_failure.h"
#include "simulated_host.h"

namespace kivohost {

std::string FormatReal(double value) {
    if (std::isnan(value)) return "NaN";
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    std::string shown = text;
    // Read as a number with a point, as the host prints it: 7.0, not 7.
    if (shown.find_first_of(".e") == std::string::npos) shown += ".0";
    return shown;
}

std::string FormatVersion(double version) { return FormatReal(version); }

std::string DescribeHost(const HostSetting& setting) {
    return "host " + FormatVersion(setting.version) +
           (setting.inRuntime ? " in a built application" : " in the development environment");
}

namespace {

// The plug-ins a bare name means: the ones built beside kivo-host.
const char* const kPluginsBesideProgram[] = {"Tabrin", "Movora"};

}  // namespace

std::string PluginPath(const std::string& nameOrPath) {
    for (const char* plugin : kPluginsBesideProgram)
        if (nameOrPath == plugin) return simhost::PluginLibrary::PathOf(nameOrPath);
    // Absolute, so that the loader neither searches its library path for a
    // bare name nor prefers a library of that name beside the program.
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(nameOrPath, error);
    return error ? nameOrPath : file.string();
}

HostSession::HostSession(const HostSetting& setting) {
    simhost::ResetHost();
    simhost::CurrentSettings().version = setting.version;
    simhost::CurrentSettings().inRuntime = setting.inRuntime;
}

HostSession::~HostSession() { Close(); }

bool HostSession::Load(const std::string& nameOrPath) {
    std::string path = PluginPath(nameOrPath);
    simhost::LoadResult result = library_.Load(path);
    failure_ = result ? "" : "cannot load \"" + path + "\": " + WhyNotLoaded(path, result);
    return static_cast<bool>(result);
}

std::vector<std::string> HostSession::Close() {
    if (!library_.Loaded()) return {};
    library_.Unload();
    std::vector<std::string> findings = simhost::Audit();
    simhost::ResetHost();
    return findings;
}

bool ReportAudit(const std::string& what, const std::vector<std::string>& findings) {
    for (const std::string& finding : findings) std::cerr << what << ": host audit: " << finding << "\n";
    return findings.empty();
}

}  // namespace kivohost
