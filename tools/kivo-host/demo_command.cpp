// kivo-host demo OUTDIR: every section of the demonstration in turn.
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "demo.h"
#include "demo_media.h"
#include "demo_temporary_folder.h"

namespace kivohost {

namespace {

const DemoSection kDemoSections[] = {
    {"Toolbar items (Tabrin)", RunToolbarDemo},
    {"Movies from memory and URLs, QuickTime's environment (Movora)", RunMoviesDemo},
    {"A movie player and its controller's actions (Movora)", RunMoviePlayerDemo},
    {"A picture movie track, saved and read back; QuickTime's components (Movora)", RunPictureTrackDemo},
};

}  // namespace

int DemoCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::cerr << "usage: kivo-host demo OUTDIR\n";
        return kExitUsage;
    }
    std::error_code error;
    std::filesystem::create_directories(arguments[0], error);
    if (error) {
        std::cerr << "kivo-host: cannot make " << arguments[0] << ": " << error.message() << "\n";
        return kExitFailed;
    }
    TemporaryFolder preferences("kivo-host-demo-");
    if (preferences.path().empty()) {
        std::cerr << "kivo-host: no folder for QuickTime's preferences: " << preferences.error() << "\n";
        return kExitFailed;
    }
    // Absolute, so that file URLs made from it name the same place.
    DemoContext context{std::filesystem::absolute(arguments[0]), preferences.path(), std::cout};
    bool allDone = true;
    for (const DemoSection& section : kDemoSections) {
        std::cout << "== " << section.title << " ==\n\n";
        if (!section.run(context)) allDone = false;
        std::cout << "\n";
    }
    return allDone ? kExitOk : kExitFailed;
}

}  // namespace kivohost
