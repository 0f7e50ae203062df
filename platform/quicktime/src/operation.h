// The guards that every exported QuickTime function runs its body in. An
// operation (a call that can fail) is counted and may be made to fail by fault
// injection; no C++ exception ever leaves an exported function: one that
// escapes a body makes the call fail as if memory had run out.
#ifndef QTS_OPERATION_H
#define QTS_OPERATION_H

#include <type_traits>
#include <utility>

#include "errors.h"
#include "fault_injection.h"

namespace qts {

// Where a failure is reported besides the function result.
enum class ErrorFamily { kNone, kMemory, kMovies };

inline void ReportFailure(ErrorFamily family, OSErr err) {
    if (family == ErrorFamily::kMemory) SetMemError(err);
    if (family == ErrorFamily::kMovies) SetMoviesError(err);
}

// A counted call: returns `failure` without running `body` when fault
// injection picks it.
template <class Result, class Body>
Result Operation(ErrorFamily family, Result failure, Body&& body) {
    if (ConsumeOperation()) {
        ReportFailure(family, memFullErr);
        return failure;
    }
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportFailure(family, memFullErr);
        return failure;
    }
}

// A call that cannot fail (disposal, accessor, state setter): not counted.
template <class Result, class Body>
Result Accessor(Result fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

template <class Body>
void Accessor(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {}
}

}  // namespace qts

#endif
