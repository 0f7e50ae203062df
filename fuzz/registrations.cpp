/*
 * Turns the host's current registration records into the lists of methods, properties and events
 * that callers work from. ReadRegistrations walks the records in registration order and sorts them
 * by kind, while RegisteredNow keeps one such result for each distinct set of records, so
 * declarations are parsed again only when the set is new. Both see just what is registered at that
 * moment, so the plug-ins' entries must have run first.
 */
#include "registrations.h"

#include <map>

#include "simulated_host.h"

namespace fuzz {

namespace {

// A null table gives an empty list. Declarations that do not parse are dropped, so an index into
// the result need not match the index in the table.
std::vector<Method> MethodsOf(const MethodDefinition* methods, uint32_t count) {
    std::vector<Method> list;
    for (uint32_t i = 0; methods != nullptr && i < count; ++i) {
        simhost::Declaration d = simhost::ParseDeclaration(methods[i].declaration ? methods[i].declaration : "");
        if (!d.valid) continue;
        // True while no earlier kept method has this name, ignoring case: Play, PLAY, Stop give
        // true, false, true.
        bool first = true;
        for (const Method& m : list)
            first = first && simhost::LowerCase(m.declaration.name) != simhost::LowerCase(d.name);
        list.push_back({&methods[i], d, first});
    }
    return list;
}

std::vector<std::string> EventsOf(const EventDefinition* events, uint32_t count) {
    std::vector<std::string> names;
    for (uint32_t i = 0; events != nullptr && i < count; ++i) {
        simhost::Declaration d = simhost::ParseDeclaration(events[i].declaration ? events[i].declaration : "");
        if (d.valid) names.push_back(d.name);
    }
    return names;
}

template <typename Record>
Owner OwnerOf(const Record& record) {
    return {record.name, MethodsOf(record.methods, record.methodCount), record.properties, record.propertyCount,
            EventsOf(record.events, record.eventCount)};
}

// The records registered and their methods' declarations, by address.
template <typename Record>
void AddMethodsOf(const Record* record, std::vector<const void*>* key) {
    for (uint32_t i = 0; record->methods != nullptr && i < record->methodCount; ++i) {
        key->push_back(record->methods[i].declaration);
    }
}

// A class with two methods adds four items: its kind, its record's address and two declaration
// addresses. Texts are not compared, so a declaration must not change in place.
std::vector<const void*> RegistrationKey() {
    std::vector<const void*> key;
    for (const simhost::Registration& reg : simhost::Registrations()) {
        key.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(reg.kind)));
        key.push_back(reg.record);
        switch (reg.kind) {
            case simhost::RecordKind::ModuleMethod:
                key.push_back(static_cast<const MethodDefinition*>(reg.record)->declaration);
                break;
            case simhost::RecordKind::Class: AddMethodsOf(static_cast<const ClassDefinition*>(reg.record), &key); break;
            case simhost::RecordKind::ClassExtension:
                AddMethodsOf(static_cast<const ClassExtensionDefinition*>(reg.record), &key);
                break;
            case simhost::RecordKind::Control:
                AddMethodsOf(static_cast<const ControlDefinition*>(reg.record), &key);
                break;
        }
    }
    return key;
}

}  // namespace

const Registered& RegisteredNow() {
    // Map nodes do not move, so references handed out earlier stay valid as new sets are added.
    static auto* known = new std::map<std::vector<const void*>, Registered>();
    std::vector<const void*> key = RegistrationKey();
    auto found = known->find(key);
    if (found == known->end()) found = known->emplace(key, ReadRegistrations()).first;
    return found->second;
}

Registered ReadRegistrations() {
    Registered r;
    for (const simhost::Registration& reg : simhost::Registrations()) {
        switch (reg.kind) {
            case simhost::RecordKind::ModuleMethod:
                // The record is treated as a table of one, so its first flag is true even if
                // another module method shares the name.
                for (const Method& m : MethodsOf(static_cast<const MethodDefinition*>(reg.record), 1))
                    r.moduleMethods.push_back(m);
                break;
            case simhost::RecordKind::Class:
                r.classes.push_back(OwnerOf(*static_cast<const ClassDefinition*>(reg.record)));
                break;
            case simhost::RecordKind::ClassExtension: {
                auto* c = static_cast<const ClassExtensionDefinition*>(reg.record);
                // Only extensions have their name lower-cased here, and they carry no properties
                // or events.
                r.extensions.push_back(
                    {simhost::LowerCase(c->name), MethodsOf(c->methods, c->methodCount), nullptr, 0, {}});
                break;
            }
            case simhost::RecordKind::Control:
                r.controls.push_back(OwnerOf(*static_cast<const ControlDefinition*>(reg.record)));
                break;
        }
    }
    return r;
}

}  // namespace fuzz
