// Runs a scenario in a fresh world with one failure armed underneath it, and
// says what it left behind.
#ifndef KIVO_TESTS_RELIABILITY_RELIABILITY_TEST_H
#define KIVO_TESTS_RELIABILITY_RELIABILITY_TEST_H

#include <string>
#include <vector>

#include "media_test.h"
#include "scenarios.h"

namespace kivotest {

enum class Injection {
    None,
    QuickTimeOperation,  // the substitute fails its n-th operation
    HostValue,           // the host answers nil for its n-th value-making entry
};

struct Outcome {
    bool fired = false;           // the armed failure happened within the call
    std::string result;           // Describe() of the call's result
    std::vector<std::string> audit;       // the host's findings: references leaked or over-released
    std::vector<std::string> leftBehind;  // live QuickTime objects, misuses of QuickTime, a changed port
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
