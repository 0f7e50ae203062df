/*
 * Holds one process-wide record of the memory, last and sticky errors, which the exported calls at
 * the end read and clear. Reading an error does not reset it.
 */
#include "errors.h"

namespace qts {
namespace {

struct ErrorState {
    OSErr memory = noErr;
    OSErr movies = noErr;
    OSErr sticky = noErr;
};

ErrorState& State() {
    static ErrorState state;
    return state;
}

}  // namespace

void SetMemError(OSErr err) { State().memory = err; }
OSErr LastMemError() { return State().memory; }

void SetMoviesError(OSErr err) {
    State().movies = err;
    // Only a failure that finds the sticky error clear is kept: after -50, 0, -108 the last error
    // is -108 and the sticky one still -50.
    if (err != noErr && State().sticky == noErr) State().sticky = err;
}
OSErr LastMoviesError() { return State().movies; }
OSErr StickyMoviesError() { return State().sticky; }
void ClearStickyMoviesError() { State().sticky = noErr; }

void ResetErrors() { State() = ErrorState{}; }

}  // namespace qts

QT_API(OSErr) MemError(void) { return qts::LastMemError(); }
QT_API(OSErr) GetMoviesError(void) { return qts::LastMoviesError(); }
QT_API(OSErr) GetMoviesStickyError(void) { return qts::StickyMoviesError(); }
QT_API(void) ClearMoviesStickyError(void) { qts::ClearStickyMoviesError(); }
