// One representative call of every function the plug-ins register (and of
// the two filter procedures QuickTime calls back), with the result the
// function gives when something underneath it fails.
#ifndef KIVO_TESTS_RELIABILITY_SCENARIOS_H
#define KIVO_TESTS_RELIABILITY_SCENARIOS_H

#include <string>
#include <vector>

#include "world.h"

namespace kivotest {

// The neutral result a function gives when it cannot do its work.
enum class Failure {
    Nil,           // nil object
    False,         // false
    Zero,          // 0
    Code,          // -1 from the plug-in's own checks, or QuickTime's (negative) code
    DefaultSpeed,  // 2800, the connection speed nobody stored
    Nothing,       // no result: only what it leaves behind is looked at
    Measured,      // a figure read from QuickTime's answers, whichever of them failed
    Untouched,     // cannot fail: always the same result
};

struct Scenario {
    const char* function;  // as RegisteredFunctions() names it
    const char* deliverable;
    Failure failure;
    void (*prepare)(World&);          // before any failure is armed; may be null
    simhost::Value (*call)(World&);   // the call that failures are injected into
    const char* offeredWith = nullptr;  // for a procedure the host is never handed: the function that installs it
};

const std::vector<Scenario>& Scenarios();
std::vector<Scenario> ScenariosOf(const std::string& deliverable);

// A result as the figures show it: "nil", "Movie", "true", "-108", "(none)".
std::string Describe(const simhost::Value& value);
// The result seen is the untouched one or the function's neutral result.
bool IsDocumentedFailure(Failure failure, const std::string& seen, const std::string& untouched);
// Gives back a result the caller owns.
void ReleaseResult(const simhost::Value& value);

}  // namespace kivotest

#endif
