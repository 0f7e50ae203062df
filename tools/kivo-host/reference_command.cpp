// kivo-host reference OUTFILE...: the reference for host programmers, generated
// from what each plug-in registers when the development environment of the
// current host loads it. Nothing is written when the reference's own words
// and the registrations disagree.
#include <algorithm>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "output_file.h"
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

// "-" is standard output, in Markdown; a name ending in .html or .htm is
// written as one HTML page; any other as Markdown.
bool IsHtml(const std::string& path) {
    for (const char* extension : {".html", ".htm"}) {
        std::string end(extension);
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
    }
    return false;
}

void Render(std::ostream& out, const std::string& path, const Document& document) {
    if (IsHtml(path)) {
        RenderHtml(out, document);
    } else {
        RenderMarkdown(out, document);
    }
}

bool WriteTo(const std::string& path, const Document& document) {
    std::ostringstream text;
    Render(text, path, document);
    if (path == "-") {
        std::cout << text.str();
        return static_cast<bool>(std::cout.flush());
    }
    // Bytes as they are, so that the file is the same on every build machine.
    std::string reason = WriteWholeFile(path, text.str().data(), text.str().size());
    if (!reason.empty()) std::cerr << "kivo-host reference: cannot write " << path << ": " << reason << "\n";
    return reason.empty();
}

}  // namespace

int ReferenceCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage: kivo-host reference OUTFILE...   (- for standard output; .html for one HTML page)\n";
        return kExitUsage;
    }
    std::vector<PluginEntry> plugins;
    std::vector<std::string> problems;
    if (!ReadPlugins(plugins, problems)) {
        for (const std::string& problem : problems) std::cerr << "kivo-host reference: " << problem << "\n";
        return kExitFailed;
    }
    const Document document = BuildReference(plugins, ReferenceCatalogue(), KIVO_VERSION);
    for (const std::string& path : arguments) {
        if (!WriteTo(path, document)) return kExitFailed;
    }
    // The summary goes where the reference does not.
    std::ostream& summary =
        std::find(arguments.begin(), arguments.end(), "-") != arguments.end() ? std::cerr : std::cout;
    summary << "wrote";
    for (const std::string& path : arguments)
        summary << (&path == &arguments.front() ? " " : ", ") << (path == "-" ? "standard output" : path);
    summary << ":";
    for (const PluginEntry& plugin : plugins)
        summary << (&plugin == &plugins.front() ? " " : ", ") << plugin.plugin << " " << DeclarationCount(plugin)
                << " declarations";
    summary << " (" << plugins.front().host << ")\n";
    return kExitOk;
}

}  // namespace kivohost
