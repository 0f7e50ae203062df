// Every registered function, with the 1st, 2nd, ... thing underneath it made
// to fail until its call completes untouched: the QuickTime operations it
// makes, the host values it asks for, the GDI calls it makes. Each failure
// must give an outcome its row allows (the function's answer to that
// failure, and the untouched outcome only where the row says why the failure
// cannot change it), and leave no host reference, no QuickTime object, no
// GDI object (but the one a deletion made to fail keeps), no changed port
// and no handler reached by an instance that is gone.
#include <cctype>

#include "figures.h"
#include "registered_functions.h"
#include "reliability_test.h"

namespace kivotest {
namespace {

// Far more than any call makes: reaching it means the loop never ends.
const int kMostFailures = 400;

bool Among(const std::vector<std::string>& outcomes, const std::string& outcome) {
    for (const std::string& o : outcomes) {
        if (o == outcome) return true;
    }
    return false;
}

class FaultInjectionLoop : public ReliabilityTest {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        LoadPlugins();
    }

    // The untouched call gives the row's usual outcome and leaves nothing.
    void RunUntouched(const Scenario& s, RowFigures& figures) {
        ASSERT_TRUE(Offered(s)) << s.function << " is not registered";
        Outcome untouched = Run(s);
        figures.untouched = untouched.outcome;
        EXPECT_EQ(untouched.outcome, s.usual) << s.function << " untouched";
        ASSERT_TRUE(untouched.audit.empty()) << s.function << " untouched: " << untouched.audit.front();
        ASSERT_TRUE(untouched.leftBehind.empty()) << s.function << " untouched: " << untouched.leftBehind.front();
    }

    void FailEachInTurn(const Scenario& s, Injection kind, InjectionFigures& figures) {
        ASSERT_TRUE(Offered(s)) << s.function << " is not registered";
        const Allowed& allowed = AllowedAfter(s, kind);
        for (int n = 1; n <= kMostFailures; ++n) {
            Outcome outcome = Run(s, kind, n);
            std::string failure = s.function + std::string(", ") + NameOf(kind) + " " + std::to_string(n) +
                                  (outcome.failedGdiCall.empty() ? "" : " (" + outcome.failedGdiCall + ")");
            ASSERT_TRUE(outcome.audit.empty()) << failure << ": " << outcome.audit.front();
            ASSERT_TRUE(outcome.leftBehind.empty()) << failure << ": " << outcome.leftBehind.front();
            if (!outcome.fired) {
                EXPECT_EQ(outcome.outcome, s.usual)
                    << s.function << ": the untouched call after " << n - 1 << " failures";
                return;
            }
            ++figures.injected;
            figures.outcomes.insert((outcome.failedGdiCall.empty() ? "" : outcome.failedGdiCall + ": ") +
                                    outcome.outcome);
            for (const std::string& left : outcome.leftByTheFailedDeletion) figures.leftByFailedDeletions.insert(left);
            bool expected =
                Among(allowed.outcomes, outcome.outcome) || (allowed.untouched && outcome.outcome == s.usual);
            EXPECT_TRUE(expected) << failure << " gave " << outcome.outcome << " (untouched: " << s.usual << ")";
        }
        FAIL() << s.function << ": the call never completed untouched";
    }
};

class FaultInjection : public FaultInjectionLoop, public ::testing::WithParamInterface<Scenario> {
protected:
    void FailEachInTurn(Injection kind) {
        RowFigures figures;
        RunUntouched(GetParam(), figures);
        FaultInjectionLoop::FailEachInTurn(GetParam(), kind, figures.of[static_cast<int>(kind)]);
    }
};

TEST_P(FaultInjection, AnyFailingQuickTimeOperationGivesTheNeutralResultAndLeavesNothing) {
    FailEachInTurn(Injection::QuickTimeOperation);
}

TEST_P(FaultInjection, AnyNilHostValueGivesTheNeutralResultAndLeavesNothing) { FailEachInTurn(Injection::HostValue); }

TEST_P(FaultInjection, AnyFailingGdiCallGivesTheNeutralResultAndLeavesNothing) { FailEachInTurn(Injection::GdiCall); }

// A row injects something, or says why nothing under its call can fail; it
// says what a kind of failure gives only where such failures happen, and
// why wherever it lets the untouched outcome follow a failure.
TEST_P(FaultInjection, InjectsSomethingOrSaysWhyNothingUnderItCanFail) {
    const Scenario& s = GetParam();
    ASSERT_TRUE(Offered(s)) << s.function << " is not registered";
    Outcome untouched = Run(s);
    int made = 0;
    for (Injection kind : kInjections) {
        int ofKind = untouched.made[static_cast<int>(kind)];
        made += ofKind;
        const Allowed& allowed = AllowedAfter(s, kind);
        if (ofKind == 0) {
            EXPECT_TRUE(allowed.outcomes.empty() && !allowed.untouched)
                << "the row allows outcomes after a failing " << NameOf(kind) << ", yet the call makes none";
        }
        if (allowed.untouched) {
            EXPECT_NE(allowed.why, nullptr) << "untouched after a failing " << NameOf(kind);
        }
    }
    if (s.cannotFail != nullptr) {
        EXPECT_EQ(made, 0) << "the row says nothing under the call can fail";
    } else {
        EXPECT_GT(made, 0) << "nothing under the call can be made to fail, and the row does not say why";
    }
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

// The whole loop in one program run, every row with every kind of failure,
// for the table of what was injected and what each row gave
// (test-output/fault-injection.md).
TEST_F(FaultInjectionLoop, EveryRowWithEveryKindOfFailureMakesTheTable) {
    std::vector<RowFigures> figures(Scenarios().size());
    for (size_t i = 0; i < Scenarios().size(); ++i) {
        const Scenario& s = Scenarios()[i];
        RunUntouched(s, figures[i]);
        for (Injection kind : kInjections) FailEachInTurn(s, kind, figures[i].of[static_cast<int>(kind)]);
    }
    WriteFigures(std::string(KIVO_TEST_OUTPUT) + "/fault-injection.md", figures);
}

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
