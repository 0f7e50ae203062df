// One run of the simulated host: fresh state, the version and mode asked
// for, one plug-in loaded as the host loads it, and the audit at the end.
#ifndef KIVO_HOST_HOST_SESSION_H
#define KIVO_HOST_HOST_SESSION_H

#include <string>
#include <vector>

#include "plugin_library.h"

namespace kivohost {

struct HostSetting {
    double version = 2019.03;
    bool inRuntime = false;  // inside a built application, not the development environment
};

// "host 7.0 in the development environment"
std::string DescribeHost(const HostSetting& setting);
std::string FormatVersion(double version);
// 1.0, 0.5, 2008.01: with a point, as the host prints numbers.
std::string FormatReal(double value);

// The library a user means: a known plug-in's name ("Tabrin") is the one
// beside this program; anything else is a file, a name without a folder one
// in the current folder. Made absolute.
std::string PluginPath(const std::string& nameOrPath);

class HostSession {
public:
    explicit HostSession(const HostSetting& setting);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool Load(const std::string& nameOrPath);
    // After a failed Load: 'cannot load "PATH": REASON'; empty after one that succeeded.
    const std::string& LoadFailure() const { return failure_; }
    // Unloads the plug-in and answers what the host's audit found wrong
    // (leaked or over-released references); empty when all is well.
    std::vector<std::string> Close();

private:
    simhost::PluginLibrary library_;
    std::string failure_;
};

// Prints audit findings on stderr; true when there were none.
bool ReportAudit(const std::string& what, const std::vector<std::string>& findings);

}  // namespace kivohost

#endif
