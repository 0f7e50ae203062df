/*
 * Turns what the plug-ins registered, together with the catalogue's wording, into one Markdown
 * document on a stream. WriteReference writes the introduction and the links, then goes down from
 * plug-in to family to owner to table, and text reaches the stream at once, so the order of calls
 * is the order of the page. Names, types and defaults come from the PluginEntry; descriptions are
 * looked up by owner and name; the families decide what appears and where. The functions share no
 * state beyond their arguments. Links work because Anchor gets the same text as the heading it
 * points to.
 */
#include "reference_writer.h"

#include <cctype>

namespace kivohost {

namespace {

// Holds one table row's cells, not yet escaped; WriteTable does that. A row needs as many cells as
// its table has headers.
typedef std::vector<std::string> Row;

// The text must hold no backtick, which would close the code span early.
std::string Code(const std::string& text) { return "`" + text + "`"; }

// A table cell: a "|" would end it.
std::string Cell(const std::string& text) {
    std::string cell;
    // Needed inside code spans too, since tables are split into cells first: a|b becomes a\|b.
    for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

// The anchor a Markdown renderer gives a heading: lower case, spaces as
// hyphens, other punctuation dropped.
std::string Anchor(const std::string& heading) {
    std::string anchor;
    for (char c : heading) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char may
        // have for bytes above 127.
        unsigned char u = static_cast<unsigned char>(c);
        // "QuickTime's environment" becomes "quicktimes-environment": the apostrophe matches
        // neither test and is dropped.
        if (std::isalnum(u) || c == '-') anchor += static_cast<char>(std::tolower(u));
        if (c == ' ') anchor += '-';
    }
    return anchor;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    // The separator is skipped while joined is still empty, so an empty first part vanishes: {"",
    // "a"} gives "a". In a table that would shift the columns, so a row's first cell must have
    // text; the callers put a name in backticks there.
    for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

void WriteTable(std::ostream& out, const Row& headers, const std::vector<Row>& rows) {
    out << "| " << Join(headers, " | ") << " |\n|" << Join(Row(headers.size(), "---"), "|") << "|\n";
    for (const Row& row : rows) {
        Row cells;
        // Cells are escaped before joining, so the bars that Join adds still divide the columns.
        for (const std::string& cell : row) cells.push_back(Cell(cell));
        out << "| " << Join(cells, " | ") << " |\n";
    }
    out << "\n";
}

// An empty name asks for the owner's own text. A missing description gives an empty string, so the
// page is still written.
std::string Describe(const Catalogue& catalogue, const std::string& owner, const std::string& name) {
    const char* text = FindDescription(catalogue, MemberKey{owner, name});
    return text != nullptr ? text : "";
}

std::string DeclarationCell(const DeclarationEntry& declaration) {
    return Code(declaration.declaration) + (declaration.readAndAssign ? " (read and assign)" : "");
}

void WriteDeclarations(std::ostream& out, const char* heading, const std::string& owner,
                       const std::vector<DeclarationEntry>& declarations, const Catalogue& catalogue) {
    // Returning before the heading keeps a label from standing over nothing.
    if (declarations.empty()) return;
    if (heading != nullptr) out << "**" << heading << "**\n\n";
    std::vector<Row> rows;
    for (const DeclarationEntry& declaration : declarations)
        rows.push_back({DeclarationCell(declaration), Describe(catalogue, owner, declaration.name)});
    WriteTable(out, {"Declaration", "What it does"}, rows);
}

std::string Values(const PropertyEntry& property) {
    std::vector<std::string> values;
    // The position is the value a program assigns: {"Off", "On"} gives "0 Off, 1 On".
    for (size_t i = 0; i < property.enumeration.size(); ++i)
        values.push_back(std::to_string(i) + " " + property.enumeration[i]);
    return Join(values, ", ");
}

// Group and Values columns only where some property has them.
void WriteProperties(std::ostream& out, const OwnerEntry& owner, const Catalogue& catalogue) {
    if (owner.properties.empty()) return;
    // All properties are checked before the headers are built, because one grouped or enumerated
    // property adds the column to every row.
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
        // Cells are added in the order of the headers, under the same two conditions; change both
        // places together.
        Row row{Code(property.name), property.type};
        if (grouped) row.push_back(property.group);
        if (enumerated) row.push_back(Values(property));
        row.insert(row.end(), {Code(property.initialValue), Describe(catalogue, owner.name, property.name)});
        rows.push_back(row);
    }
    out << "**Properties**\n\n";
    WriteTable(out, headers, rows);
}

const char* KindHeading(OwnerKind kind) {
    switch (kind) {
        case OwnerKind::Control: return "Control";
        case OwnerKind::Class: return "Class";
        case OwnerKind::ClassExtension: return "Class extension";
        default: return "Module methods";
    }
}

void WriteOwner(std::ostream& out, const OwnerEntry& owner, const Catalogue& catalogue) {
    out << "#### " << KindHeading(owner.kind) << " " << Code(owner.name) << "\n\n"
        << Describe(catalogue, owner.name, "") << "\n\n";
    if (owner.kind == OwnerKind::Control)
        out << "Default size " << owner.defaultWidth << " x " << owner.defaultHeight << ".\n\n";
    WriteProperties(out, owner, catalogue);
    WriteDeclarations(out, owner.kind == OwnerKind::ClassExtension ? nullptr : "Methods", owner.name, owner.methods,
                      catalogue);
    WriteDeclarations(out, "Events", owner.name, owner.events, catalogue);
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

void WriteFamily(std::ostream& out, const Family& family, const PluginEntry& plugin, const Catalogue& catalogue) {
    out << "### " << family.title << "\n\n```\n" << family.example << "\n```\n\n";
    std::vector<DeclarationEntry> modules = ModuleMethodsOf(family, plugin);
    if (!modules.empty()) {
        out << "#### " << KindHeading(OwnerKind::Module) << "\n\n";
        WriteDeclarations(out, nullptr, "", modules, catalogue);
    }
    // Names of module methods, already written above, normally find no owner here and are skipped.
    for (const char* name : family.covers) {
        const OwnerEntry* owner = FindOwner(plugin, name);
        if (owner != nullptr && owner->kind != OwnerKind::Module) WriteOwner(out, *owner, catalogue);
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

void WritePlugin(std::ostream& out, const PluginEntry& plugin, const Catalogue& catalogue) {
    const PluginSummary* summary = FindPluginSummary(catalogue, plugin.plugin);
    out << "## " << plugin.plugin << "\n\n";
    if (summary != nullptr) out << summary->summary << "\n\n**Needs:** " << summary->needs << "\n\n";
    for (const Family* family : FamiliesOf(catalogue, plugin.plugin))
        out << "- [" << family->title << "](#" << Anchor(family->title) << ")\n";
    out << "\n";
    for (const Family* family : FamiliesOf(catalogue, plugin.plugin)) WriteFamily(out, *family, plugin, catalogue);
}

}  // namespace

void WriteReference(std::ostream& out, const std::vector<PluginEntry>& plugins, const Catalogue& catalogue,
                    const std::string& version) {
    // The host is taken from the first plug-in and stands for all of them, so the entries should
    // be read with one host setting. The empty check guards front(), which is undefined on an
    // empty vector.
    out << "# Kivo plug-ins " << version << ": reference for host programmers\n\n"
        << "Generated by `kivo-host reference` from what each plug-in registers when the host loads it ("
        << (plugins.empty() ? std::string("no plug-in") : plugins.front().host)
        << "): every declaration below is the plug-in's own, as the development environment offers it, and each "
           "property's default is what a new instance holds. A name marked \"read and assign\" is read and "
           "assigned like a property.\n\n";
    for (const PluginEntry& plugin : plugins) out << "- [" << plugin.plugin << "](#" << Anchor(plugin.plugin) << ")\n";
    out << "\n";
    for (const PluginEntry& plugin : plugins) WritePlugin(out, plugin, catalogue);
}

}  // namespace kivohost
