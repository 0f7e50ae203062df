// The error state that QuickTime keeps between calls: the Memory Manager's
// MemError and the Movie Toolbox's last and sticky errors.
#ifndef QTS_ERRORS_H
#define QTS_ERRORS_H

#include "qt_api.h"

namespace qts {

void SetMemError(OSErr err);
OSErr LastMemError();

// Every Movie Toolbox call records its outcome; the sticky error keeps the
// first failure until it is cleared.
void SetMoviesError(OSErr err);
OSErr LastMoviesError();
OSErr StickyMoviesError();
void ClearStickyMoviesError();

void ResetErrors();

}  // namespace qts

#endif
