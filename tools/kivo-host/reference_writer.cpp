#include "reference_writer.h"

namespace kivohost {

namespace {

// The words of a name (an owner's for an empty one), or of one of its declarations.
std::string Describe(const Catalogue& catalogue, const std::string& owner, const std::string& name,
                     const std::string& declaration = "") {
    const Description* description = FindDescription(catalogue, MemberKey{owner, name}, declaration);
    return description != nullptr ? description->text : "";
}

std::string FailureOf(const Catalogue& catalogue, const std::string& owner, const DeclarationEntry& declaration) {
    const Description* description =
        FindDescription(catalogue, MemberKey{owner, declaration.name}, declaration.declaration);
    return description != nullptr ? description->fails : "";
}

std::string DeclarationCell(const DeclarationEntry& declaration) {
    return InlineCode(declaration.declaration) + (declaration.readAndAssign ? " (read and assign)" : "");
}

// A "When it fails" column only where some declaration can fail.
void WriteDeclarations(Document& document, const char* heading, const std::string& owner,
                       const std::vector<DeclarationEntry>& declarations, const Catalogue& catalogue) {
    if (declarations.empty()) return;
    if (heading != nullptr) document.Paragraph(std::string("**") + heading + "**");
    bool failing = false;
    for (const DeclarationEntry& declaration : declarations)
        failing = failing || !FailureOf(catalogue, owner, declaration).empty();
    std::vector<Row> rows;
    for (const DeclarationEntry& declaration : declarations) {
        Row row{DeclarationCell(declaration), Describe(catalogue, owner, declaration.name, declaration.declaration)};
        if (failing) row.push_back(FailureOf(catalogue, owner, declaration));
        rows.push_back(row);
    }
    Row headers{"Declaration", "What it does"};
    if (failing) headers.push_back("When it fails");
    document.Table(headers, rows);
}

std::string Values(const PropertyEntry& property) {
    std::string values;
    for (size_t i = 0; i < property.enumeration.size(); ++i)
        values += (i == 0 ? "" : ", ") + std::to_string(i) + " " + property.enumeration[i];
    return values;
}

// Group and Values columns only where some property has them.
void WriteProperties(Document& document, const OwnerEntry& owner, const Catalogue& catalogue) {
    if (owner.properties.empty()) return;
    bool grouped = false, enumerated = false;
    for (const PropertyEntry& property : owner.properties) {
        grouped = grouped || !property.group.empty();
        enumerated = enumerated || !property.enumeration.empty();
    }
    Row headers{"Property", "Type"};
    if (grouped) headers.push_back("Group");
    if (enumerated) headers.push_back("Values");
    headers.insert(headers.end(), {"Default", "What it is"});
    std::vector<Row> rows;
    for (const PropertyEntry& property : owner.properties) {
        Row row{InlineCode(property.name), property.type};
        if (grouped) row.push_back(property.group);
        if (enumerated) row.push_back(Values(property));
        row.insert(row.end(), {InlineCode(property.initialValue), Describe(catalogue, owner.name, property.name)});
        rows.push_back(row);
    }
    document.Paragraph("**Properties**");
    document.Table(headers, rows);
}

const char* KindHeading(OwnerKind kind) {
    switch (kind) {
        case OwnerKind::Control: return "Control";
        case OwnerKind::Class: return "Class";
        case OwnerKind::ClassExtension: return "Class extension";
        default: return "Module methods";
    }
}

void WriteOwner(Document& document, const OwnerEntry& owner, const Catalogue& catalogue) {
    document.Heading(4, std::string(KindHeading(owner.kind)) + " " + InlineCode(owner.name));
    document.Paragraph(Describe(catalogue, owner.name, ""));
    if (owner.kind == OwnerKind::Control)
        document.Paragraph("Default size " + std::to_string(owner.defaultWidth) + " x " +
                           std::to_string(owner.defaultHeight) + ".");
    WriteProperties(document, owner, catalogue);
    WriteDeclarations(document, owner.kind == OwnerKind::ClassExtension ? nullptr : "Methods", owner.name,
                      owner.methods, catalogue);
    WriteDeclarations(document, "Events", owner.name, owner.events, catalogue);
}

// The module methods a family covers, overloads together, in its order.
std::vector<DeclarationEntry> ModuleMethodsOf(const Family& family, const PluginEntry& plugin) {
    std::vector<DeclarationEntry> methods;
    // The module methods are the owner with the empty name; null when the plug-in has none, and
    // the inner loop then does not run.
    const OwnerEntry* modules = FindOwner(plugin, "");
    for (const char* name : family.covers) {
        for (size_t i = 0; modules != nullptr && i < modules->methods.size(); ++i) {
            if (modules->methods[i].name == name) methods.push_back(modules->methods[i]);
        }
    }
    return methods;
}

void WriteFamily(Document& document, const Family& family, const PluginEntry& plugin, const Catalogue& catalogue) {
    document.Heading(3, family.title);
    if (*family.intro != '\0') document.Paragraph(family.intro);
    if (!family.cautions.empty()) {
        document.Paragraph("**Take care**");
        document.List(std::vector<std::string>(family.cautions.begin(), family.cautions.end()));
    }
    document.Paragraph(std::string("**Example: ") + family.exampleTitle + "**");
    document.Code(family.example);
    std::vector<DeclarationEntry> modules = ModuleMethodsOf(family, plugin);
    if (!modules.empty()) {
        document.Heading(4, KindHeading(OwnerKind::Module));
        WriteDeclarations(document, nullptr, "", modules, catalogue);
    }
    for (const char* name : family.covers) {
        const OwnerEntry* owner = FindOwner(plugin, name);
        if (owner != nullptr && owner->kind != OwnerKind::Module) WriteOwner(document, *owner, catalogue);
    }
}

// The pointers refer to the catalogue's own rows, so it must outlive them unchanged.
std::vector<const Family*> FamiliesOf(const Catalogue& catalogue, const std::string& plugin) {
    std::vector<const Family*> families;
    for (const Family& family : catalogue.families) {
        if (plugin == family.plugin) families.push_back(&family);
    }
    return families;
}

void WritePlugin(Document& document, const PluginEntry& plugin, const Catalogue& catalogue) {
    const PluginSummary* summary = FindPluginSummary(catalogue, plugin.plugin);
    document.Heading(2, plugin.plugin);
    if (summary != nullptr) {
        document.Paragraph(summary->summary);
        document.Paragraph(std::string("**Needs:** ") + summary->needs);
    }
    std::vector<std::string> links;
    for (const Family* family : FamiliesOf(catalogue, plugin.plugin))
        links.push_back(Link(family->title, AnchorOf(family->title)));
    document.List(links);
    for (const Family* family : FamiliesOf(catalogue, plugin.plugin)) WriteFamily(document, *family, plugin, catalogue);
}

void WriteSection(Document& document, int level, const Section& section) {
    document.Heading(level, section.title);
    for (const char* paragraph : section.paragraphs) document.Paragraph(paragraph);
    if (!section.items.empty()) document.List(std::vector<std::string>(section.items.begin(), section.items.end()));
}

// A value table's first cell is a name of QuickTime's, or who gives the value.
std::string NameCell(const char* name) { return name[0] == '(' ? name : InlineCode(name); }

void WriteValues(Document& document, const std::vector<ValueTable>& tables) {
    document.Heading(2, "Values callers pass and meet");
    for (const ValueTable& table : tables) {
        document.Heading(3, table.title);
        document.Paragraph(table.intro);
        std::vector<Row> rows;
        for (const std::vector<const char*>& cells : table.rows) {
            Row row{NameCell(cells.front())};
            for (size_t i = 1; i < cells.size(); ++i) row.push_back(i == 1 ? InlineCode(cells[i]) : cells[i]);
            rows.push_back(row);
        }
        document.Table(Row(table.headers.begin(), table.headers.end()), rows);
    }
}

// The contents: the introduction's sections, the plug-ins, the values, the
// troubleshooting, each a link to its heading.
void WriteContents(Document& document, const std::vector<PluginEntry>& plugins, const Catalogue& catalogue) {
    std::vector<std::string> links;
    for (const Section& section : catalogue.introduction) links.push_back(Link(section.title, AnchorOf(section.title)));
    for (const PluginEntry& plugin : plugins) links.push_back(Link(plugin.plugin, AnchorOf(plugin.plugin)));
    if (!catalogue.values.empty())
        links.push_back(Link("Values callers pass and meet", AnchorOf("Values callers pass and meet")));
    for (const Section& section : catalogue.troubleshooting)
        links.push_back(Link(section.title, AnchorOf(section.title)));
    document.List(links);
}

}  // namespace

Document BuildReference(const std::vector<PluginEntry>& plugins, const Catalogue& catalogue,
                        const std::string& version) {
    Document document;
    document.Heading(1, "Kivo plug-ins " + version + ": reference for host programmers");
    document.Paragraph("Generated by `kivo-host reference` from what each plug-in registers when the host loads it (" +
                       (plugins.empty() ? std::string("no plug-in") : plugins.front().host) +
                       "): every declaration below is the plug-in's own, as the development environment offers it.");
    WriteContents(document, plugins, catalogue);
    for (const Section& section : catalogue.introduction) WriteSection(document, 2, section);
    for (const PluginEntry& plugin : plugins) WritePlugin(document, plugin, catalogue);
    if (!catalogue.values.empty()) WriteValues(document, catalogue.values);
    for (const Section& section : catalogue.troubleshooting) WriteSection(document, 2, section);
    return document;
}

}  // namespace kivohost
