// kivo-host demo OUTDIR: every section of the demonstration in turn.
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "demo.h"
#include "demo_media.h"
#include "demo_temporary_folder.h"

namespace kivohost {

namespace {

// The first words of the output: what this runs on, and why every run prints
// the same.
const char kIntroduction[] =
    "kivo-host demo: Tabrin and Movora on the simulated host and the QuickTime substitute, the stand-ins built "
    "with kivo-host; no real host and no real QuickTime take part.\n"
    "QuickTime's preferences are kept in a temporary folder of this run's own, made fresh and removed at the end, "
    "so that every run starts from QuickTime's defaults.\n\n";

const DemoSection kDemoSections[] = {
    {"Toolbar items (Tabrin)", RunToolbarDemo},
    {"What Movora registers (Movora)", RunMovoraListingDemo},
    {"Movies from memory and URLs, QuickTime's environment (Movora)", RunMoviesDemo},
    {"A movie player and its controller's actions (Movora)", RunMoviePlayerDemo},
    {"A picture movie track, saved and read back; QuickTime's components (Movora)", RunPictureTrackDemo},
};

bool RunSections(const DemoContext& context) {
    context.out << kIntroduction;
    bool allDone = true;
    for (const DemoSection& section : kDemoSections) {
        context.out << "== " << section.title << " ==\n\n";
        if (!section.run(context)) allDone = false;
        context.out << "\n";
    }
    return allDone;
}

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
    TemporaryFolder temporary("kivo-host-demo-");
    if (temporary.path().empty()) {
        std::cerr << "kivo-host: no folder for QuickTime's preferences: " << temporary.error() << "\n";
        return kExitFailed;
    }
    // Absolute, so that file URLs made from it name the same place.
    DemoContext context{std::filesystem::absolute(arguments[0]), temporary.path(), std::cout};
    return RunSections(context) ? kExitOk : kExitFailed;
}

}  // namespace kivohost
