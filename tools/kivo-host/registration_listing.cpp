#include "registration_listing.h"

#include <algorithm>
#include <iomanip>
#include <vector>

#include "declaration.h"
#include "simulated_host.h"

namespace kivohost {

namespace {

using simhost::RecordKind;

const char* Text(const char* text) { return text != nullptr ? text : ""; }

// The host skips what it cannot read; say so beside the declaration.
std::string DeclarationNote(const char* declaration) {
    simhost::Declaration parsed = simhost::ParseDeclaration(Text(declaration));
    return parsed.valid ? "" : "   <- the host cannot read this: " + parsed.error;
}

std::string EnumerationText(const PropertyDefinition& property) {
    if (property.enumerationCount == 0 || property.enumerationEntries == nullptr) return "";
    // Only the first count entries are offered, whatever the list holds beyond.
    std::string text = "{";
    for (uint32_t i = 0; i < property.enumerationCount; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(i) + " " + Text(property.enumerationEntries[i]);
    }
    return text + "}";
}

size_t LongestName(const PropertyDefinition* properties, uint32_t count) {
    size_t longest = 0;
    for (uint32_t i = 0; i < count; ++i) longest = std::max(longest, std::string(Text(properties[i].name)).size());
    return longest;
}

void PrintProperty(std::ostream& out, const PropertyDefinition& property, const std::string& indent, size_t width) {
    std::string enumeration = EnumerationText(property);
    out << indent << std::left << std::setw(static_cast<int>(width) + 2) << Text(property.name);
    if (enumeration.empty()) {
        out << Text(property.type) << "\n";
    } else {
        out << std::setw(9) << Text(property.type) << enumeration << "\n";
    }
}

// Properties under their groups, in the order the groups first appear; the
// ungrouped ones first, as the IDE shows them above any group.
void PrintProperties(std::ostream& out, const PropertyDefinition* properties, uint32_t count) {
    if (count == 0 || properties == nullptr) return;
    out << "    Properties\n";
    size_t width = LongestName(properties, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (properties[i].group == nullptr) PrintProperty(out, properties[i], "      ", width);
    }
    std::vector<std::string> groups;
    for (uint32_t i = 0; i < count; ++i) {
        if (properties[i].group == nullptr) continue;
        std::string group = properties[i].group;
        if (std::find(groups.begin(), groups.end(), group) != groups.end()) continue;
        groups.push_back(group);
        out << "      " << group << "\n";
        for (uint32_t j = i; j < count; ++j) {
            if (properties[j].group != nullptr && group == properties[j].group)
                PrintProperty(out, properties[j], "        ", width);
        }
    }
}

// A method with both functions is a name the program reads and assigns.
std::string MethodLine(const MethodDefinition& method) {
    std::string line = Text(method.declaration);
    if (method.setterFunction != nullptr) line += "   (read and assign)";
    return line + DeclarationNote(method.declaration);
}

void PrintMethods(std::ostream& out, const char* heading, const MethodDefinition* methods, uint32_t count) {
    if (count == 0 || methods == nullptr) return;
    out << "    " << heading << "\n";
    for (uint32_t i = 0; i < count; ++i) out << "      " << MethodLine(methods[i]) << "\n";
}

void PrintEvents(std::ostream& out, const EventDefinition* events, uint32_t count) {
    if (count == 0 || events == nullptr) return;
    out << "    Events\n";
    for (uint32_t i = 0; i < count; ++i)
        out << "      " << Text(events[i].declaration) << DeclarationNote(events[i].declaration) << "\n";
}

void PrintControl(std::ostream& out, const ControlDefinition& control) {
    out << "  " << std::left << std::setw(40) << Text(control.name) << " default size " << control.defaultWidth << " x "
        << control.defaultHeight << "\n";
    PrintProperties(out, control.properties, control.propertyCount);
    PrintMethods(out, "Methods", control.methods, control.methodCount);
    PrintEvents(out, control.events, control.eventCount);
}

void PrintClass(std::ostream& out, const ClassDefinition& record) {
    out << "  " << std::left << std::setw(40) << Text(record.name) << " data size " << record.dataSize << "\n";
    PrintProperties(out, record.properties, record.propertyCount);
    PrintMethods(out, "Methods", record.methods, record.methodCount);
    PrintEvents(out, record.events, record.eventCount);
}

void PrintExtension(std::ostream& out, const ClassExtensionDefinition& record) {
    out << "  " << Text(record.name) << "\n";
    PrintMethods(out, "Methods", record.methods, record.methodCount);
}

void PrintModuleMethod(std::ostream& out, const MethodDefinition& method) { out << "  " << MethodLine(method) << "\n"; }

struct Section {
    RecordKind kind;
    const char* heading;
    void (*print)(std::ostream& out, const void* record);
};

const Section kSections[] = {
    {RecordKind::Control, "Controls",
     [](std::ostream& out, const void* r) { PrintControl(out, *static_cast<const ControlDefinition*>(r)); }},
    {RecordKind::Class, "Classes",
     [](std::ostream& out, const void* r) { PrintClass(out, *static_cast<const ClassDefinition*>(r)); }},
    {RecordKind::ClassExtension, "Class extensions",
     [](std::ostream& out, const void* r) { PrintExtension(out, *static_cast<const ClassExtensionDefinition*>(r)); }},
    {RecordKind::ModuleMethod, "Module methods",
     [](std::ostream& out, const void* r) { PrintModuleMethod(out, *static_cast<const MethodDefinition*>(r)); }},
};

}  // namespace

void PrintRegistrations(std::ostream& out) {
    for (const Section& section : kSections) {
        if (&section != kSections) out << "\n";
        out << section.heading << "\n";
        bool any = false;
        for (const simhost::Registration& registration : simhost::Registrations()) {
            if (registration.kind != section.kind) continue;
            section.print(out, registration.record);
            any = true;
        }
        if (!any) out << "  (none)\n";
    }
}

std::string SummarizeRegistrations() {
    std::string summary;
    for (const simhost::Registration& registration : simhost::Registrations()) {
        if (!summary.empty()) summary += ", ";
        summary += registration.name;
    }
    return summary.empty() ? "nothing" : summary;
}

}  // namespace kivohost
