// kivo-host: loads plug-ins into the simulated host the way the development
// environment does, and shows what they offer.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "simulated_host.h"

namespace {

struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& arguments);
};

const Subcommand kSubcommands[] = {
    {"list", "list PLUGIN [--version X] [--runtime]   what PLUGIN registers, as the IDE offers it",
     kivohost::ListCommand},
    {"demo", "demo OUTDIR                             run the demonstration, leaving pictures in OUTDIR",
     kivohost::DemoCommand},
    {"reference", "reference OUTFILE                       write the reference for host programmers to OUTFILE",
     kivohost::ReferenceCommand},
};

int Usage() {
    std::cerr << "usage: kivo-host SUBCOMMAND ...\n";
    for (const Subcommand& command : kSubcommands) std::cerr << "  kivo-host " << command.usage << "\n";
    std::cerr << "PLUGIN is a name (Tabrin, Movora) found beside kivo-host, or a path.\n"
                 "--version sets the host version (default 2019.03); --runtime runs as a built\n"
                 "application instead of the development environment.\n";
    return kivohost::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    for (const Subcommand& command : kSubcommands) {
        if (name != command.name) continue;
        // The host application's executable carries the toolbar bitmaps.
        simhost::RegisterExecutableBitmaps();
        return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    return Usage();
}
