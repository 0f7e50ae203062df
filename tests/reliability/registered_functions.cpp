#include "registered_functions.h"

#include "declaration.h"
#include "simulated_host.h"

namespace kivotest {

namespace {

std::string MethodName(const std::string& declaration) {
    simhost::Declaration d = simhost::ParseDeclaration(declaration);
    std::string name = d.valid ? d.name : declaration;
    if (d.parameters.empty()) return name;
    name += "(";
    for (size_t i = 0; i < d.parameters.size(); ++i) name += (i ? ", " : "") + d.parameters[i].name;
    return name + ")";
}

void AddMethods(std::set<std::string>& names, const std::string& prefix, const MethodDefinition* methods,
                uint32_t count) {
    for (uint32_t i = 0; methods != nullptr && i < count; ++i) {
        std::string name = prefix + MethodName(methods[i].declaration ? methods[i].declaration : "");
        if (methods[i].function != nullptr) names.insert(name);
        if (methods[i].setterFunction != nullptr) names.insert(name + "=");
    }
}

void AddPropertyFunctions(std::set<std::string>& names, const std::string& owner, const PropertyDefinition* properties,
                          uint32_t count) {
    for (uint32_t i = 0; properties != nullptr && i < count; ++i) {
        std::string name = owner + "." + properties[i].name;
        if (properties[i].getter != kKIVODirectAccess) names.insert(name);
        if (properties[i].setter != kKIVODirectAccess) names.insert(name + "=");
    }
}

void AddClass(std::set<std::string>& names, const ClassDefinition& record) {
    std::string owner = record.name;
    if (record.constructor != nullptr) names.insert(owner + " constructor");
    if (record.destructor != nullptr) names.insert(owner + " destructor");
    AddMethods(names, owner + ".", record.methods, record.methodCount);
    AddPropertyFunctions(names, owner, record.properties, record.propertyCount);
}

void AddControl(std::set<std::string>& names, const ControlDefinition& record) {
    std::string owner = record.name;
    static const char* const kSlotNames[] = {"constructor", "destructor", "draw"};
    for (int slot = 0; record.behaviour != nullptr && slot < 28; ++slot) {
        if (record.behaviour->slot[slot] == nullptr) continue;
        names.insert(owner + " " + (slot < 3 ? kSlotNames[slot] : "slot " + std::to_string(slot)));
    }
    AddMethods(names, owner + ".", record.methods, record.methodCount);
    AddPropertyFunctions(names, owner, record.properties, record.propertyCount);
}

}  // namespace

std::set<std::string> RegisteredFunctions() {
    std::set<std::string> names;
    for (const simhost::Registration& r : simhost::Registrations()) {
        switch (r.kind) {
            case simhost::RecordKind::ModuleMethod:
                AddMethods(names, "", static_cast<const MethodDefinition*>(r.record), 1);
                break;
            case simhost::RecordKind::Class: AddClass(names, *static_cast<const ClassDefinition*>(r.record)); break;
            case simhost::RecordKind::ClassExtension: {
                auto* record = static_cast<const ClassExtensionDefinition*>(r.record);
                AddMethods(names, std::string(record->name) + ".", record->methods, record->methodCount);
                break;
            }
            case simhost::RecordKind::Control:
                AddControl(names, *static_cast<const ControlDefinition*>(r.record));
                break;
        }
    }
    return names;
}

const MethodDefinition* MethodByDeclaration(const std::string& recordName, const std::string& declaration) {
    for (const simhost::Registration& r : simhost::Registrations()) {
        if (r.kind != simhost::RecordKind::ClassExtension && r.kind != simhost::RecordKind::Class) continue;
        auto* record = static_cast<const ClassDefinition*>(r.record);
        if (recordName != record->name) continue;
        for (uint32_t i = 0; i < record->methodCount; ++i) {
            if (record->methods[i].declaration == declaration) return &record->methods[i];
        }
    }
    return nullptr;
}

}  // namespace kivotest
