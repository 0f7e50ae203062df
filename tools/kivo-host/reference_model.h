// What the reference shows of one plug-in, read from the simulated host while
// the plug-in is loaded: every registered owner with its properties (type,
// group, enumeration, and the value a new instance holds), methods and events
// by their declarations, and the module methods.
#ifndef KIVO_HOST_REFERENCE_MODEL_H
#define KIVO_HOST_REFERENCE_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "host_session.h"
#include "reference_catalogue.h"

namespace kivohost {

enum class OwnerKind { Control, Class, ClassExtension, Module };

struct PropertyEntry {
    std::string group;  // empty for none
    std::string name, type;
    std::vector<std::string> enumeration;  // the entries offered, by value from 0
    std::string initialValue;              // as a new instance holds it: 512, true, 1.0, "rle ", nil
};

struct DeclarationEntry {
    std::string declaration;
    std::string name;            // as the host reads it from the declaration
    bool readAndAssign = false;  // a method pair: a name the program reads and assigns
};

struct OwnerEntry {
    OwnerKind kind = OwnerKind::Module;
    std::string name;                              // empty for the module methods
    uint32_t defaultWidth = 0, defaultHeight = 0;  // controls only
    std::vector<PropertyEntry> properties;
    std::vector<DeclarationEntry> methods;
    std::vector<DeclarationEntry> events;
};

struct PluginEntry {
    std::string plugin;
    std::string host;  // "host 2019.03 in the development environment"
    // Controls, classes and extensions in registration order; the module
    // methods last, as one owner with an empty name.
    std::vector<OwnerEntry> owners;
};

// Loads the plug-in into a fresh simulated host and reads what it registered.
// False, with the reasons added to problems, when it cannot be loaded, when a
// new instance cannot be made or read, or when the host's audit finds fault.
bool ReadPlugin(const std::string& plugin, const HostSetting& host, PluginEntry& entry,
                std::vector<std::string>& problems);

// The keys the catalogue describes: each owner's own and each member's.
RegisteredPlugin KeysOf(const PluginEntry& entry);

const OwnerEntry* FindOwner(const PluginEntry& entry, const std::string& name);

}  // namespace kivohost

#endif
