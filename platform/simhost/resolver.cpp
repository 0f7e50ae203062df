// The resolver the host hands to KIVOPluginMain, the host's settings, and the
// audit that closes every session.
#include <cstdio>

#include "gdi_ledger.h"
#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

#define SIMHOST_ENTRY_NAME(by, result, name, parameters, arguments, missing) #name,
// The entry list is expanded with a macro that keeps only each name, so this array follows the
// list without being maintained by hand.
const char* const kEntryNames[] = {KIVO_HOST_ENTRIES(SIMHOST_ENTRY_NAME)};
#undef SIMHOST_ENTRY_NAME

void* KIVO_CALL Resolve(const char* name) {
    HostState& state = State();
    if (name == nullptr) return nullptr;
    // Every lookup of a non-null name is counted, including those answered with null below; only
    // the first one adds the name to lookupOrder.
    if (state.lookups[name]++ == 0) state.lookupOrder.push_back(name);
    if (state.missingEntries.count(name) != 0) return nullptr;
    // erase answers 1 the first time and removes the mark, so one lookup gets null and the next
    // gets the entry. A name also marked missing returns above and keeps its late mark.
    if (state.lateEntries.erase(name) != 0) return nullptr;
    return PluginFacingEntry(name);
}

std::string Describe(HostString text) {
    std::string t = TextOf(text);
    return "\"" + (t.size() > 40 ? t.substr(0, 40) + "..." : t) + "\"";
}

}  // namespace

HostState& State() {
    static HostState* state = new HostState();  // lives as long as the process
    return *state;
}

Settings& CurrentSettings() { return State().settings; }
DrawLog& Drawn() { return State().drawn; }

void ResetHost() {
    HostState& state = State();
    MovieDisposer disposer = state.movieDisposer;
    // The state is rebuilt at the same address, so references from State() still lead to the
    // current host, while pointers into its old containers do not. The movie disposer alone is
    // carried across, in a local, because the destructor ends the member's life.
    state.~HostState();
    new (&state) HostState();
    state.movieDisposer = disposer;
}

HostEntryResolver Resolver() { return &Resolve; }

std::vector<std::string> EntryNames() {
    std::vector<std::string> names;
    for (const char* name : kEntryNames) names.push_back(name);
    return names;
}

void MakeEntryMissing(const std::string& name) { State().missingEntries.insert(name); }
void MakeEntryAppearLate(const std::string& name) { State().lateEntries.insert(name); }

int LookupCount(const std::string& name) {
    auto found = State().lookups.find(name);
    return found == State().lookups.end() ? 0 : found->second;
}

std::vector<std::string> LookedUpNames() { return State().lookupOrder; }

std::vector<std::string> Audit() {
    std::vector<std::string> findings = State().violations;
    for (auto& [address, info] : State().strings) {
        if (info.alive) {
            findings.push_back("string " + Describe(info.record.get()) + " left with " +
                               std::to_string(info.references) + " reference(s)");
        }
    }
    for (auto& [address, info] : State().objects) {
        if (info.alive) {
            findings.push_back(info.className + " left with " + std::to_string(info.references) + " reference(s)");
        }
        // Checked for dead objects as well, since a lock can be left on a picture that was already
        // released.
        if (info.descriptionLocks != 0) findings.push_back("picture description left locked");
    }
    for (const std::string& left : GdiObjectsLeft()) findings.push_back(left);
    return findings;
}

}  // namespace simhost
