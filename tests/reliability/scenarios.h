// One representative call of every function the plug-ins register (and of
// the two filter procedures QuickTime calls back), with what the call is to
// give and leave, untouched and with each kind of failure underneath it.
//
// An outcome is what the call gave, as Describe() writes it, followed by
// what its effect left as the row's look afterwards writes it ("true; stored
// 56000"); a call without a result is described by its look alone.
#ifndef KIVO_TESTS_RELIABILITY_SCENARIOS_H
#define KIVO_TESTS_RELIABILITY_SCENARIOS_H

#include <ostream>
#include <string>
#include <vector>

#include "world.h"

namespace kivotest {

// The things underneath a call that can be made to fail, one at a time.
enum class Injection {
    None,
    QuickTimeOperation,  // the substitute fails its n-th operation
    HostValue,           // the host answers nil for its n-th value-making entry
    GdiCall,             // the host's GDI ledger fails the plug-ins' n-th GDI call
};
const Injection kInjections[] = {Injection::QuickTimeOperation, Injection::HostValue, Injection::GdiCall};

// What a row allows after one failure of a kind underneath its call: the
// outcomes the function's description gives for such a failure, and the
// untouched outcome only where the failure cannot change it.
struct Allowed {
    std::vector<std::string> outcomes;
    bool untouched = false;     // the untouched outcome may follow such a failure too
    const char* why = nullptr;  // why outcomes other than the neutral result follow; required with untouched
};

struct Scenario {
    const char* function;  // as RegisteredFunctions() names it
    const char* deliverable;
    const char* neutral;                       // the function's neutral result, as Describe() writes it
    const char* usual;                         // the untouched outcome
    void (*prepare)(World&) = nullptr;         // before any failure is armed
    simhost::Value (*call)(World&) = nullptr;  // the call that failures are injected into
    // What the call's effect left, looked at once it has returned (and
    // before its result is given back); null when the result says it all.
    std::string (*look)(World&, const simhost::Value& result) = nullptr;
    Allowed quickTime = {}, host = {}, gdi = {};  // what each kind of failure may give
    const char* cannotFail = nullptr;  // why nothing underneath the call can be made to fail; null when something can
    // A result a missing host entry gives besides the neutral one, where the
    // entry's neutral value is passed on rather than stopping the call.
    const char* withoutAnEntry = nullptr;
    const char* offeredWith = nullptr;  // for a procedure the host is never handed: the function that installs it
};

// GoogleTest names a row by its function.
inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.function; }

const std::vector<Scenario>& Scenarios();
std::vector<Scenario> ScenariosOf(const std::string& deliverable);
const Allowed& AllowedAfter(const Scenario& scenario, Injection injection);
const char* NameOf(Injection injection);  // "QuickTime operation", "nil host value", "GDI call"

// A result as the figures show it: "nil", "Movie", "true", "-108", "(none)".
std::string Describe(const simhost::Value& value);
// The result and what the row's look found, as an outcome.
std::string OutcomeOf(const simhost::Value& value, const std::string& look);
// Gives back a result the caller owns.
void ReleaseResult(const simhost::Value& value);

}  // namespace kivotest

#endif
