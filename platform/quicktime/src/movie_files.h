// Movie files opened with OpenMovieFile: each is a reference number until
// CloseMovieFile, and counts as live until then.
#pragma once

#include <stdint.h>

namespace qts {

int32_t OpenMovieFileCount();
void CloseAllMovieFiles();

}  // namespace qts
