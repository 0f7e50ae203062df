// Every registered function, with the 1st, 2nd, ... thing underneath it made
// to fail until its call completes untouched: the QuickTime operations it
// makes, then the host values it asks for. Whatever fails, the call gives its
// neutral result (or, where the failed step's answer is not examined, its
// usual one) and leaves no host reference, no QuickTime object and no
// changed port behind.
#include <cctype>

#include "figures.h"
#include "registered_functions.h"
#include "reliability_test.h"

namespace kivotest {
namespace {

// Far more than any call makes: reaching it means the loop never ends.
const int kMostFailures = 400;

class FaultInjection : public ReliabilityTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        LoadPlugins();
    }

    void FailEachStepInTurn(Injection injection, InjectionFigures& figures) {
        const Scenario& s = GetParam();
        ASSERT_TRUE(Offered(s)) << s.function << " is not registered";
        Outcome reference = Run(s);
        ASSERT_TRUE(reference.audit.empty()) << s.function << " untouched: " << reference.audit.front();
        ASSERT_TRUE(reference.leftBehind.empty()) << s.function << " untouched: " << reference.leftBehind.front();
        FiguresOf(s.function).untouched = reference.result;
        for (int n = 1; n <= kMostFailures; ++n) {
            Outcome outcome = Run(s, injection, n);
            ASSERT_TRUE(outcome.audit.empty()) << "failure " << n << ": " << outcome.audit.front();
            ASSERT_TRUE(outcome.leftBehind.empty()) << "failure " << n << ": " << outcome.leftBehind.front();
            if (!outcome.fired) {
                EXPECT_EQ(outcome.result, reference.result) << "the untouched call after " << n - 1 << " failures";
                return;
            }
            ++figures.injected;
            figures.results.insert(outcome.result);
            EXPECT_TRUE(IsDocumentedFailure(s.failure, outcome.result, reference.result))
                << "failure " << n << " gave " << outcome.result << " (untouched: " << reference.result << ")";
        }
        FAIL() << "the call never completed untouched";
    }
};

TEST_P(FaultInjection, AnyFailingQuickTimeOperationGivesTheNeutralResultAndLeavesNothing) {
    FailEachStepInTurn(Injection::QuickTimeOperation, FiguresOf(GetParam().function).quickTime);
}

TEST_P(FaultInjection, AnyNilHostValueGivesTheNeutralResultAndLeavesNothing) {
    FailEachStepInTurn(Injection::HostValue, FiguresOf(GetParam().function).host);
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    std::string name;
    for (const char* c = info.param.function; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        if (*c == '=') name += "Set";
        if (*c == '(') break;
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Functions, FaultInjection, ::testing::ValuesIn(Scenarios()), ScenarioName);

// The table above has a row for every function the two plug-ins hand the
// host: a new method without one is caught here.
TEST_F(ReliabilityTest, EveryRegisteredFunctionHasAScenario) {
    LoadPlugins();
    std::set<std::string> covered;
    for (const Scenario& s : Scenarios()) covered.insert(s.function);
    for (const std::string& function : RegisteredFunctions()) {
        EXPECT_EQ(covered.count(function), 1u) << function << " has no scenario";
    }
    for (const Scenario& s : Scenarios()) EXPECT_TRUE(Offered(s)) << s.function << " is not registered";
}

}  // namespace
}  // namespace kivotest
