// The subcommands of kivo-host. Each takes the arguments after its own name
// and returns the process's exit status.
#ifndef KIVO_HOST_COMMANDS_H
#define KIVO_HOST_COMMANDS_H

#include <string>
#include <vector>

namespace kivohost {

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

int ListCommand(const std::vector<std::string>& arguments);
int DemoCommand(const std::vector<std::string>& arguments);
int ReferenceCommand(const std::vector<std::string>& arguments);

}  // namespace kivohost

#endif
