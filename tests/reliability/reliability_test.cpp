#include "reliability_test.h"

#include <cstdio>

#include "registered_functions.h"

namespace kivotest {

namespace {

void Arm(Injection injection, int n) {
    if (injection == Injection::QuickTimeOperation) QTSubstituteFailOperation(n);
    if (injection == Injection::HostValue) simhost::FailNthValueEntry(n);
}

void Disarm() {
    QTSubstituteFailOperation(0);
    simhost::FailNthValueEntry(0);
}

int CountOf(Injection injection) {
    if (injection == Injection::QuickTimeOperation) return QTSubstituteOperationCount();
    if (injection == Injection::HostValue) return simhost::ValueEntryCalls();
    return 0;
}

}  // namespace

void ReliabilityTest::TearDown() {
    tabrin_.Unload();
    MediaTest::TearDown();
}

void ReliabilityTest::LoadPlugins() {
    LoadMovora();
    ASSERT_TRUE(tabrin_.Load(simhost::PluginLibrary::PathOf("Tabrin")));
}

bool ReliabilityTest::Offered(const Scenario& scenario) {
    return RegisteredFunctions().count(scenario.offeredWith ? scenario.offeredWith : scenario.function) != 0;
}

Outcome ReliabilityTest::Run(const Scenario& scenario, Injection injection, int n) {
    // Each run starts from a fresh QuickTime: access keys and errors of the
    // run before would change what this one sees.
    QTSubstituteReset();
    QTSubstituteSetPreferencesFolder(TestFolder().c_str());
    char preferences[1024];
    if (QTSubstituteGetPreferencesFile(preferences, sizeof preferences)) std::remove(preferences);  // a fresh user
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);

    World world;
    BuildWorld(world, TestFolder());
    if (scenario.prepare != nullptr) scenario.prepare(world);
    Arm(injection, n);
    int before = CountOf(injection);
    simhost::Value value = scenario.call(world);
    Outcome outcome;
    outcome.fired = injection != Injection::None && CountOf(injection) - before >= n;
    Disarm();
    outcome.result = Describe(value);
    ReleaseResult(value);
    DismantleWorld(world);

    outcome.audit = simhost::Audit();
    if (int32_t live = QTSubstituteLiveTotal()) {
        outcome.leftBehind.push_back(std::to_string(live) + " QuickTime object(s) left live");
    }
    if (QTSubstituteMisuseCount() != 0) {
        char report[1024];
        QTSubstituteMisuseReport(report, sizeof report);
        outcome.leftBehind.push_back(std::string("QuickTime misused: ") + report);
    }
    CGrafPtr portAfter = nullptr;
    GDHandle deviceAfter = nullptr;
    GetGWorld(&portAfter, &deviceAfter);
    if (portAfter != port || deviceAfter != device) outcome.leftBehind.push_back("the current port or device changed");
    return outcome;
}

}  // namespace kivotest
