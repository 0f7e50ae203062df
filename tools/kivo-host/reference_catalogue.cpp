#include "reference_catalogue.h"

#include <cctype>
#include <map>
#include <set>

namespace kivohost {

namespace {

const char kMakerSuffix[] = "ZVK";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (IsIdentifierCharacter(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Owners and module methods: what a family covers.
bool IsCoverable(const MemberKey& key) { return key.owner.empty() != key.name.empty(); }
std::string CoverableName(const MemberKey& key) { return key.owner.empty() ? key.name : key.owner; }

std::set<std::string> CoverableNames(const RegisteredPlugin& plugin) {
    std::set<std::string> names;
    for (const MemberKey& key : plugin.keys) {
        if (IsCoverable(key)) names.insert(CoverableName(key));
    }
    return names;
}

// Every name a program can write for something the plug-in registers.
std::set<std::string> RegisteredNames(const RegisteredPlugin& plugin) {
    std::set<std::string> names;
    for (const MemberKey& key : plugin.keys) {
        if (!key.owner.empty()) names.insert(key.owner);
        if (!key.name.empty()) names.insert(key.name);
    }
    return names;
}

void CheckDescriptions(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins,
                       std::vector<std::string>& problems) {
    std::set<MemberKey> registered;
    std::set<std::pair<MemberKey, std::string>> declarations;
    for (const RegisteredPlugin& plugin : plugins) {
        for (const auto& declaration : plugin.declarations) declarations.insert(declaration);
        for (const MemberKey& key : plugin.keys) {
            if (!registered.insert(key).second) continue;  // an overload: checked by declaration below
            const Description* description = FindDescription(catalogue, key);
            if (description == nullptr || *description->text == '\0')
                problems.push_back(plugin.plugin + " registers " + ShowKey(key) + ", which has no description");
        }
    }
    for (const auto& [key, declaration] : declarations) {
        const Description* description = FindDescription(catalogue, key, declaration);
        if (FindDescription(catalogue, key) != nullptr && (description == nullptr || *description->text == '\0'))
            problems.push_back(ShowKey(key) + " has no description of \"" + declaration + "\"");
    }
    std::set<std::pair<MemberKey, std::string>> described;
    for (const Description& description : catalogue.descriptions) {
        MemberKey key{description.owner, description.name};
        if (!described.insert({key, description.declaration}).second)
            problems.push_back(ShowKey(key) + " is described twice");
        if (registered.count(key) == 0)
            problems.push_back("the description of " + ShowKey(key) + " names nothing registered");
        else if (*description.declaration != '\0' && declarations.count({key, description.declaration}) == 0)
            problems.push_back("the description of " + ShowKey(key) + " names \"" + description.declaration +
                               "\", which is not registered");
    }
}

const RegisteredPlugin* FindPlugin(const std::vector<RegisteredPlugin>& plugins, const std::string& name) {
    for (const RegisteredPlugin& plugin : plugins) {
        if (plugin.plugin == name) return &plugin;
    }
    return nullptr;
}

// The ...ZVK words of text that names do not hold.
std::vector<std::string> UnknownNames(const std::string& text, const std::set<std::string>& names) {
    std::vector<std::string> unknown;
    for (const std::string& word : Words(text)) {
        if (word != kMakerSuffix && EndsWith(word, kMakerSuffix) && names.count(word) == 0) unknown.push_back(word);
    }
    return unknown;
}

void CheckExample(const Family& family, const RegisteredPlugin& plugin, std::vector<std::string>& problems) {
    const std::set<std::string> names = RegisteredNames(plugin);
    for (const std::string& word : UnknownNames(family.example, names))
        problems.push_back("the example of \"" + std::string(family.title) + "\" calls " + word + ", which " +
                           plugin.plugin + " does not register");
    std::string words = family.intro;
    for (const char* caution : family.cautions) words += std::string(" ") + caution;
    for (const std::string& word : UnknownNames(words, names))
        problems.push_back("the family \"" + std::string(family.title) + "\" names " + word + ", which " +
                           plugin.plugin + " does not register");
}

// The words that stand beside no one plug-in's declarations may name either's.
void CheckOtherWords(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins,
                     std::vector<std::string>& problems) {
    std::set<std::string> names;
    for (const RegisteredPlugin& plugin : plugins) {
        for (const std::string& name : RegisteredNames(plugin)) names.insert(name);
    }
    std::string words;
    for (const Description& description : catalogue.descriptions)
        words += std::string(" ") + description.text + " " + description.fails;
    for (const PluginSummary& summary : catalogue.plugins)
        words += std::string(" ") + summary.summary + " " + summary.needs;
    for (const std::vector<Section>* sections : {&catalogue.introduction, &catalogue.troubleshooting}) {
        for (const Section& section : *sections) {
            for (const char* paragraph : section.paragraphs) words += std::string(" ") + paragraph;
            for (const char* item : section.items) words += std::string(" ") + item;
        }
    }
    for (const ValueTable& table : catalogue.values) {
        words += std::string(" ") + table.intro;
        for (const std::vector<const char*>& row : table.rows) {
            for (const char* cell : row) words += std::string(" ") + cell;
        }
    }
    for (const std::string& word : UnknownNames(words, names))
        problems.push_back("the reference's words name " + word + ", which no plug-in registers");
}

void CheckFamilies(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins,
                   std::vector<std::string>& problems) {
    std::map<std::string, int> families;  // "Plugin/name" -> families covering it
    for (const RegisteredPlugin& plugin : plugins) {
        for (const std::string& name : CoverableNames(plugin)) families[plugin.plugin + "/" + name] = 0;
    }
    for (const Family& family : catalogue.families) {
        const RegisteredPlugin* plugin = FindPlugin(plugins, family.plugin);
        if (plugin == nullptr) {
            problems.push_back("the family \"" + std::string(family.title) + "\" is of " + family.plugin +
                               ", which registered nothing");
            continue;
        }
        for (const char* name : family.covers) {
            auto found = families.find(plugin->plugin + "/" + name);
            if (found == families.end()) {
                problems.push_back("the family \"" + std::string(family.title) + "\" covers " + name + ", which " +
                                   plugin->plugin + " does not register");
            } else {
                ++found->second;
            }
        }
        CheckExample(family, *plugin, problems);
    }
    for (const auto& [name, count] : families) {
        if (count != 1) problems.push_back(name + " is in " + std::to_string(count) + " families; it needs one");
    }
}

void CheckSummaries(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins,
                    std::vector<std::string>& problems) {
    for (const RegisteredPlugin& plugin : plugins) {
        if (FindPluginSummary(catalogue, plugin.plugin) == nullptr)
            problems.push_back(plugin.plugin + " has no summary");
    }
    for (const PluginSummary& summary : catalogue.plugins) {
        if (FindPlugin(plugins, summary.plugin) == nullptr)
            problems.push_back("the summary of " + std::string(summary.plugin) + " names no plug-in that registered");
    }
}

}  // namespace

std::string ShowKey(const MemberKey& key) {
    if (key.owner.empty()) return key.name;
    return key.name.empty() ? key.owner : key.owner + "." + key.name;
}

const Description* FindDescription(const Catalogue& catalogue, const MemberKey& key) {
    for (const Description& description : catalogue.descriptions) {
        if (key.owner == description.owner && key.name == description.name) return &description;
    }
    return nullptr;
}

const Description* FindDescription(const Catalogue& catalogue, const MemberKey& key, const std::string& declaration) {
    const Description* found = nullptr;
    for (const Description& description : catalogue.descriptions) {
        if (key.owner != description.owner || key.name != description.name) continue;
        if (declaration == description.declaration) return &description;
        if (*description.declaration == '\0') found = &description;
    }
    return found;
}

const Family* FindFamily(const Catalogue& catalogue, const std::string& title) {
    for (const Family& family : catalogue.families) {
        if (title == family.title) return &family;
    }
    return nullptr;
}

const PluginSummary* FindPluginSummary(const Catalogue& catalogue, const std::string& plugin) {
    for (const PluginSummary& summary : catalogue.plugins) {
        if (plugin == summary.plugin) return &summary;
    }
    return nullptr;
}

std::vector<std::string> CheckCatalogue(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins) {
    std::vector<std::string> problems;
    CheckDescriptions(catalogue, plugins, problems);
    CheckFamilies(catalogue, plugins, problems);
    CheckSummaries(catalogue, plugins, problems);
    CheckOtherWords(catalogue, plugins, problems);
    return problems;
}

}  // namespace kivohost
