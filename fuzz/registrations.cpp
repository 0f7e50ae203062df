#include "registrations.h"

#include "simulated_host.h"

namespace fuzz {

namespace {

std::vector<Method> MethodsOf(const MethodDefinition* methods, uint32_t count) {
    std::vector<Method> list;
    for (uint32_t i = 0; methods != nullptr && i < count; ++i) {
        simhost::Declaration d = simhost::ParseDeclaration(methods[i].declaration ? methods[i].declaration : "");
        if (!d.valid) continue;
        bool first = true;
        for (const Method& m : list) first = first && simhost::LowerCase(m.declaration.name) != simhost::LowerCase(d.name);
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

}  // namespace

Registered ReadRegistrations() {
    Registered r;
    for (const simhost::Registration& reg : simhost::Registrations()) {
        switch (reg.kind) {
        case simhost::RecordKind::ModuleMethod:
            for (const Method& m : MethodsOf(static_cast<const MethodDefinition*>(reg.record), 1)) r.moduleMethods.push_back(m);
            break;
        case simhost::RecordKind::Class: r.classes.push_back(OwnerOf(*static_cast<const ClassDefinition*>(reg.record))); break;
        case simhost::RecordKind::ClassExtension: {
            auto* c = static_cast<const ClassExtensionDefinition*>(reg.record);
            r.extensions.push_back({simhost::LowerCase(c->name), MethodsOf(c->methods, c->methodCount), nullptr, 0, {}});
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
