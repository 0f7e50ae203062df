// kivo-host reference OUTFILE: the reference for host programmers, generated
// from what each plug-in registers when the development environment of the
// current host loads it. Nothing is written when the reference's own words
// and the registrations disagree.
#include <fstream>
#include <iostream>

#include "commands.h"
#include "reference_catalogue.h"
#include "reference_model.h"
#include "reference_writer.h"

#ifndef KIVO_VERSION
#error "KIVO_VERSION: the project's version, from CMake"
#endif

namespace kivohost {

namespace {

const char* const kReferencePlugins[] = {"Movora", "Tabrin"};

size_t DeclarationCount(const PluginEntry& plugin) {
    size_t count = 0;
    for (const OwnerEntry& owner : plugin.owners)
        count += owner.properties.size() + owner.methods.size() + owner.events.size();
    return count;
}

bool ReadPlugins(std::vector<PluginEntry>& plugins, std::vector<std::string>& problems) {
    HostSetting current;  // the current host, in the development environment
    std::vector<RegisteredPlugin> registered;
    for (const char* name : kReferencePlugins) {
        PluginEntry plugin;
        if (!ReadPlugin(name, current, plugin, problems)) continue;
        registered.push_back(KeysOf(plugin));
        plugins.push_back(plugin);
    }
    for (const std::string& problem : CheckCatalogue(ReferenceCatalogue(), registered)) problems.push_back(problem);
    return problems.empty();
}

}  // namespace

int ReferenceCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::cerr << "usage: kivo-host reference OUTFILE\n";
        return kExitUsage;
    }
    std::vector<PluginEntry> plugins;
    std::vector<std::string> problems;
    if (!ReadPlugins(plugins, problems)) {
        for (const std::string& problem : problems) std::cerr << "kivo-host reference: " << problem << "\n";
        return kExitFailed;
    }
    // Binary, so that the file is the same on every build machine.
    std::ofstream file(arguments[0], std::ios::binary);
    WriteReference(file, plugins, ReferenceCatalogue(), KIVO_VERSION);
    file.close();
    if (!file) {
        std::cerr << "kivo-host reference: cannot write " << arguments[0] << "\n";
        return kExitFailed;
    }
    std::cout << "wrote " << arguments[0] << ":";
    for (const PluginEntry& plugin : plugins)
        std::cout << (&plugin == &plugins.front() ? " " : ", ") << plugin.plugin << " " << DeclarationCount(plugin)
                  << " declarations";
    std::cout << " (" << plugins.front().host << ")\n";
    return kExitOk;
}

}  // namespace kivohost
