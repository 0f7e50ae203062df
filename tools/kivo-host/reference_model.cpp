#include "reference_model.h"

#include "declaration.h"
#include "simulated_host.h"

namespace kivohost {

namespace {

using simhost::RecordKind;
using simhost::Value;
using simhost::ValueKind;

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

DeclarationEntry ReadDeclaration(const char* declaration, bool readAndAssign, std::vector<std::string>& problems) {
    DeclarationEntry entry;
    entry.declaration = TextOf(declaration);
    entry.readAndAssign = readAndAssign;
    simhost::Declaration parsed = simhost::ParseDeclaration(entry.declaration);
    if (!parsed.valid) problems.push_back("the host cannot read \"" + entry.declaration + "\": " + parsed.error);
    entry.name = parsed.name;
    return entry;
}

std::vector<DeclarationEntry> ReadMethods(const MethodDefinition* methods, uint32_t count,
                                          std::vector<std::string>& problems) {
    std::vector<DeclarationEntry> entries;
    for (uint32_t i = 0; methods != nullptr && i < count; ++i)
        entries.push_back(ReadDeclaration(methods[i].declaration, methods[i].setterFunction != nullptr, problems));
    return entries;
}

std::vector<DeclarationEntry> ReadEvents(const EventDefinition* events, uint32_t count,
                                         std::vector<std::string>& problems) {
    std::vector<DeclarationEntry> entries;
    for (uint32_t i = 0; events != nullptr && i < count; ++i)
        entries.push_back(ReadDeclaration(events[i].declaration, false, problems));
    return entries;
}

std::vector<PropertyEntry> ReadProperties(const PropertyDefinition* properties, uint32_t count) {
    std::vector<PropertyEntry> entries;
    for (uint32_t i = 0; properties != nullptr && i < count; ++i) {
        const PropertyDefinition& property = properties[i];
        PropertyEntry entry{TextOf(property.group), TextOf(property.name), TextOf(property.type), {}, ""};
        // Only the first count entries are offered, whatever the list holds beyond.
        for (uint32_t j = 0; property.enumerationEntries != nullptr && j < property.enumerationCount; ++j)
            entry.enumeration.push_back(TextOf(property.enumerationEntries[j]));
        entries.push_back(entry);
    }
    return entries;
}

// A value as a host program writes it; empty when the host gave nothing.
std::string ShowValue(const Value& value) {
    switch (value.kind) {
        case ValueKind::Integer: return std::to_string(value.integer);
        case ValueKind::Boolean: return value.boolean ? "true" : "false";
        case ValueKind::Single:
        case ValueKind::Double: return FormatReal(value.real);
        case ValueKind::String: return value.string == nullptr ? "nil" : "\"" + simhost::TextOf(value.string) + "\"";
        case ValueKind::Object: return value.object == nullptr ? "nil" : "a " + simhost::ClassOf(value.object);
        default: return "";
    }
}

// What GetProperty answered belongs to the caller.
void ReleaseValue(const Value& value) {
    if (value.kind == ValueKind::String && value.string != nullptr) simhost::Release(value.string);
    if (value.kind == ValueKind::Object && value.object != nullptr) simhost::Release(value.object);
}

std::string ShowInitialValue(const Value& value, const PropertyEntry& property) {
    std::string shown = ShowValue(value);
    bool enumerated = value.kind == ValueKind::Integer && value.integer >= 0 &&
                      static_cast<size_t>(value.integer) < property.enumeration.size();
    return enumerated ? shown + " (" + property.enumeration[value.integer] + ")" : shown;
}

void ReadInitialValues(HostObject instance, OwnerEntry& owner, std::vector<std::string>& problems) {
    if (instance == nullptr) {
        if (!owner.properties.empty()) problems.push_back("the host cannot make a new " + owner.name);
        return;
    }
    for (PropertyEntry& property : owner.properties) {
        Value value = simhost::GetProperty(instance, property.name);
        property.initialValue = ShowInitialValue(value, property);
        ReleaseValue(value);
        if (property.initialValue.empty())
            problems.push_back("the host cannot read " + owner.name + "." + property.name + " of a new instance");
    }
}

OwnerEntry ReadControl(const ControlDefinition& record, std::vector<std::string>& problems) {
    OwnerEntry owner{OwnerKind::Control,
                     TextOf(record.name),
                     record.defaultWidth,
                     record.defaultHeight,
                     ReadProperties(record.properties, record.propertyCount),
                     ReadMethods(record.methods, record.methodCount, problems),
                     ReadEvents(record.events, record.eventCount, problems)};
    // A new item at its default size on a window, as the IDE places one.
    HostObject window =
        simhost::NewGraphics(static_cast<int>(record.defaultWidth), static_cast<int>(record.defaultHeight));
    HostRect bounds{0, 0, static_cast<int16_t>(record.defaultHeight), static_cast<int16_t>(record.defaultWidth)};
    HostObject control = simhost::NewControl(owner.name, window, bounds);
    ReadInitialValues(control, owner, problems);
    if (control != nullptr) simhost::DestroyControl(control);
    simhost::Release(window);
    return owner;
}

OwnerEntry ReadClass(const ClassDefinition& record, std::vector<std::string>& problems) {
    OwnerEntry owner{OwnerKind::Class,
                     TextOf(record.name),
                     0,
                     0,
                     ReadProperties(record.properties, record.propertyCount),
                     ReadMethods(record.methods, record.methodCount, problems),
                     ReadEvents(record.events, record.eventCount, problems)};
    HostObject instance = simhost::NewInstance(owner.name);
    ReadInitialValues(instance, owner, problems);
    if (instance != nullptr) simhost::Release(instance);
    return owner;
}

OwnerEntry ReadExtension(const ClassExtensionDefinition& record, std::vector<std::string>& problems) {
    return OwnerEntry{OwnerKind::ClassExtension,
                      TextOf(record.name),
                      0,
                      0,
                      {},
                      ReadMethods(record.methods, record.methodCount, problems),
                      {}};
}

void ReadRegistration(const simhost::Registration& registration, PluginEntry& entry, OwnerEntry& modules,
                      std::vector<std::string>& problems) {
    switch (registration.kind) {
        case RecordKind::Control:
            entry.owners.push_back(ReadControl(*static_cast<const ControlDefinition*>(registration.record), problems));
            break;
        case RecordKind::Class:
            entry.owners.push_back(ReadClass(*static_cast<const ClassDefinition*>(registration.record), problems));
            break;
        case RecordKind::ClassExtension:
            entry.owners.push_back(
                ReadExtension(*static_cast<const ClassExtensionDefinition*>(registration.record), problems));
            break;
        case RecordKind::ModuleMethod: {
            std::vector<DeclarationEntry> method =
                ReadMethods(static_cast<const MethodDefinition*>(registration.record), 1, problems);
            modules.methods.insert(modules.methods.end(), method.begin(), method.end());
            break;
        }
    }
}

}  // namespace

bool ReadPlugin(const std::string& plugin, const HostSetting& host, PluginEntry& entry,
                std::vector<std::string>& problems) {
    size_t problemsBefore = problems.size();
    entry = PluginEntry{plugin, DescribeHost(host), {}};
    HostSession session(host);
    if (!session.Load(plugin)) {
        problems.push_back(session.LoadFailure());
        return false;
    }
    std::vector<std::string> found;
    OwnerEntry modules{OwnerKind::Module, "", 0, 0, {}, {}, {}};
    for (const simhost::Registration& registration : simhost::Registrations())
        ReadRegistration(registration, entry, modules, found);
    if (!modules.methods.empty()) entry.owners.push_back(modules);
    for (const std::string& finding : session.Close()) found.push_back("host audit: " + finding);
    for (const std::string& problem : found) problems.push_back(plugin + ": " + problem);
    return problems.size() == problemsBefore;
}

RegisteredPlugin KeysOf(const PluginEntry& entry) {
    RegisteredPlugin registered{entry.plugin, {}};
    for (const OwnerEntry& owner : entry.owners) {
        if (owner.kind != OwnerKind::Module) registered.keys.push_back({owner.name, ""});
        for (const PropertyEntry& property : owner.properties) registered.keys.push_back({owner.name, property.name});
        for (const std::vector<DeclarationEntry>* members : {&owner.methods, &owner.events}) {
            for (const DeclarationEntry& member : *members) {
                registered.keys.push_back({owner.name, member.name});
                registered.declarations.push_back({{owner.name, member.name}, member.declaration});
            }
        }
    }
    return registered;
}

const OwnerEntry* FindOwner(const PluginEntry& entry, const std::string& name) {
    for (const OwnerEntry& owner : entry.owners) {
        if (owner.name == name) return &owner;
    }
    return nullptr;
}

}  // namespace kivohost
