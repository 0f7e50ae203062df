// Movie files opened with OpenMovieFile: each is a reference number until
// CloseMovieFile, and counts as live until then.
#ifndef QTS_MOVIE_FILES_H
#define QTS_MOVIE_FILES_H

#include <stdint.h>

namespace qts {

int32_t OpenMovieFileCount();
void CloseAllMovieFiles();

}  // namespace qts

#endif
