// Runs a scenario in a fresh world with one failure armed underneath it, and
// says what it gave and left behind.
#ifndef KIVO_TESTS_RELIABILITY_RELIABILITY_TEST_H
#define KIVO_TESTS_RELIABILITY_RELIABILITY_TEST_H

#include <string>
#include <vector>

#include "media_test.h"
#include "scenarios.h"

namespace kivotest {

struct Outcome {
    bool fired = false;   // the armed failure happened within the call
    std::string result;   // Describe() of the call's result
    std::string outcome;  // the result with what the row's look found afterwards
    // The things of each kind the call made underneath it: QuickTime
    // operations, host values, GDI calls (by Injection).
    int made[4] = {};
    std::string failedGdiCall;  // the GDI call the armed failure hit, if one did
    // A deletion made to fail leaves its object: what the audit said of it
    // (taken out of the audit, and the object deleted for the next run).
    std::vector<std::string> leftByTheFailedDeletion;
    std::vector<std::string> audit;       // the host's findings: references leaked or over-released, GDI misuse
    std::vector<std::string> leftBehind;  // live QuickTime objects, misuses of QuickTime, a changed port, late handlers
};

class ReliabilityTest : public MediaTest {
protected:
    void TearDown() override;
    // Movora and Tabrin in the host as it is set now.
    void LoadPlugins();
    void LoadMovoraOnly() { LoadMovora(); }
    Outcome Run(const Scenario& scenario, Injection injection = Injection::None, int n = 0);
    // The host offers the scenario's function (its class was registered).
    static bool Offered(const Scenario& scenario);

private:
    simhost::PluginLibrary tabrin_;
};

}  // namespace kivotest

#endif
