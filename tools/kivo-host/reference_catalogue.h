// What the reference for host programmers says beside the declarations the
// plug-ins register: one line for each class, control, extension, property,
// method and event, a paragraph for each plug-in, and the families of things a
// host program uses together, each with an example in the host's language.
//
// The declarations themselves, the types and the defaults never stand here:
// they are read from the plug-ins. CheckCatalogue tells where the catalogue
// and what the plug-ins register part ways.
#ifndef KIVO_HOST_REFERENCE_CATALOGUE_H
#define KIVO_HOST_REFERENCE_CATALOGUE_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kivohost {

// A registered thing by its owner and its name. The owner is the class,
// control or extended host class as registered ("Movieplayer"), empty for a
// module method; the owner's own entry has an empty name. Overloads share a key.
struct MemberKey {
    std::string owner;
    std::string name;
    bool operator==(const MemberKey& other) const { return owner == other.owner && name == other.name; }
    bool operator<(const MemberKey& other) const {
        return owner != other.owner ? owner < other.owner : name < other.name;
    }
};

// "Movieplayer.StepZVK", "QTStatusFilterZVK", "GestaltZVK".
std::string ShowKey(const MemberKey& key);

// Inline text (reference_document.h): `code` and **strong** are its marks.
struct Description {
    const char* owner;
    const char* name;
    const char* text;        // what it does, with its parameters and result; never a default value,
                             // which comes from the plug-in
    const char* fails = "";  // what it answers when it cannot do its work, and why; empty where it always can
    // One overload's own words: the declaration they describe; empty for all
    // of a name's declarations.
    const char* declaration = "";
};

struct PluginSummary {
    const char* plugin;
    const char* summary;  // what it offers
    const char* needs;    // what it needs to run, and which hosts are offered what
};

// Things a host program uses together. covers names owners and module
// methods of the plug-in; every one of them is in exactly one family.
struct Family {
    const char* plugin;
    const char* title;
    std::vector<const char*> covers;
    const char* example;                     // a worked example in the host's language, which runs as written
    const char* exampleTitle = "";           // what the example shows
    const char* intro = "";                  // what a program does with these
    std::vector<const char*> cautions = {};  // what a program must take care of
};

// A part of the reference that describes no declaration: its paragraphs, and
// a list after them.
struct Section {
    const char* title;
    std::vector<const char*> paragraphs;
    std::vector<const char*> items = {};
};

// Values a program passes or meets. A row's first cell is QuickTime's name for
// the value, or, in parentheses, who gives it where QuickTime has no name; the
// second is the value.
struct ValueTable {
    const char* title;
    const char* intro;
    std::vector<const char*> headers;
    std::vector<std::vector<const char*>> rows;
};

struct Catalogue {
    std::vector<Description> descriptions;
    std::vector<PluginSummary> plugins;
    std::vector<Family> families;
    std::vector<Section> introduction = {};     // before the plug-ins
    std::vector<ValueTable> values = {};        // after them
    std::vector<Section> troubleshooting = {};  // last
};

const Catalogue& ReferenceCatalogue();

// What one plug-in registered, by key, in registration order, and the
// declaration of each method and event by its key.
struct RegisteredPlugin {
    std::string plugin;
    std::vector<MemberKey> keys;
    std::vector<std::pair<MemberKey, std::string>> declarations = {};
};

// nullptr when the catalogue has no line for the key.
const Description* FindDescription(const Catalogue& catalogue, const MemberKey& key);
// The words for one declaration of the key: its own where an overload has
// them, else the key's; nullptr for none.
const Description* FindDescription(const Catalogue& catalogue, const MemberKey& key, const std::string& declaration);
const Family* FindFamily(const Catalogue& catalogue, const std::string& title);
const PluginSummary* FindPluginSummary(const Catalogue& catalogue, const std::string& plugin);

// Every way the catalogue and the registrations disagree: a registered key
// or declaration without a description, an overload's description of a
// declaration not registered, a description or a family naming nothing
// registered, a registered owner or module method in no family or in two,
// an example calling a ...ZVK name the plug-in does not register, a plug-in
// without a summary. Empty when they agree.
std::vector<std::string> CheckCatalogue(const Catalogue& catalogue, const std::vector<RegisteredPlugin>& plugins);

}  // namespace kivohost

#endif
