// Binding host entries by name: once found an entry is kept, a failed lookup
// is asked again next time, and no name outside the deliverable's table is
// ever asked for.
#include <cstring>
#include <vector>

#include "host_test.h"
#include "toolbar_scenario.h"

namespace kivotest {
namespace {

std::vector<std::string> g_asked;
void* KIVO_CALL KnowsNoNames(const char* name) {
    g_asked.push_back(name);
    return nullptr;
}

TEST_F(HostTest, AResolverThatKnowsNoNamesLeavesTheLibraryLoadedWithNothingRegistered) {
    g_asked.clear();
    ASSERT_TRUE(plugin_.Load(simhost::PluginLibrary::PathOf("Tabrin"), &KnowsNoNames));
    EXPECT_EQ(g_asked, (std::vector<std::string>{"RegisterPluginVersion", "KIVOGetKXVersion", "KIVOinRuntime",
                                                 "KIVOGetKXVersion"}))
        << "a failed lookup is asked again at the next use";
    EXPECT_TRUE(simhost::Registrations().empty());
    EXPECT_EQ(simhost::ReportedInterfaceVersion(), -1);
}

TEST_F(HostTest, AFoundEntryIsLookedUpOnceHoweverOftenItIsUsed) {
    LoadPlugin("Tabrin");
    HostObject window = simhost::NewGraphics(40, 40);
    for (int i = 0; i < 3; ++i) {
        HostObject item = simhost::NewControl("ToolbarItem", window, {0, 0, 40, 40});
        simhost::DrawControl(item);
        simhost::DestroyControl(item);
    }
    simhost::Release(window);
    for (const std::string& name : simhost::LookedUpNames()) EXPECT_EQ(simhost::LookupCount(name), 1) << name;
    EXPECT_EQ(simhost::LookupCount("PluginDefaultControlCaption"), 1);
}

TEST_F(HostTest, AnEntryThatAppearsAfterAFailedLookupIsFoundAndKeptNextTime) {
    LoadPlugin("Tabrin");
    simhost::MakeEntryAppearLate("PluginDefaultControlCaption");
    HostObject window = simhost::NewGraphics(40, 40);
    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) {
        HostObject item = simhost::NewControl("ToolbarItem", window, {0, 0, 40, 40});
        simhost::Value caption = simhost::GetProperty(item, "Caption");
        captions.push_back(caption.string ? simhost::TextOf(caption.string) : "(nil)");
        simhost::Release(caption.string);
        simhost::DestroyControl(item);
    }
    simhost::Release(window);
    EXPECT_EQ(captions, (std::vector<std::string>{"(nil)", "Untitled", "Untitled"}));
    EXPECT_EQ(simhost::LookupCount("PluginDefaultControlCaption"), 2);
}

TEST_F(HostTest, TabrinAsksOnlyForTheEntriesMarkedForIt) {
    LoadPlugin("Tabrin");
    RunToolbarScenario();
    std::set<std::string> allowed = EntriesBoundBy("Tabrin");
    std::set<std::string> asked;
    for (const std::string& name : simhost::LookedUpNames()) {
        EXPECT_EQ(allowed.count(name), 1u) << name << " is not Tabrin's";
        asked.insert(name);
    }
    for (const std::string& name : allowed) {
        EXPECT_EQ(asked.count(name), 1u) << name << " was never used by the scenario";
    }
}

// A library loaded again after unloading starts as in a new process: its
// slots are empty and ask the host again.
TEST_F(HostTest, EachLoadStartsWithEmptySlots) {
    for (int load = 0; load < 2; ++load) {
        simhost::ResetHost();
        LoadPlugin("Tabrin");
        RunToolbarScenario();
        UnloadPlugin();
        EXPECT_EQ(simhost::LookupCount("KIVOBuildString"), 1) << "load " << load;
    }
}

}  // namespace
}  // namespace kivotest
