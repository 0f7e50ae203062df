// Writing a movie as one self-contained QuickTime movie file: a file type
// atom, the samples of every track in one media data atom, and the movie
// resource that describes them.
#ifndef QTS_MOVIE_WRITER_H
#define QTS_MOVIE_WRITER_H

#include <stdint.h>

#include <vector>

#include "movies.h"

namespace qts {

struct MovieFileLayout {
    bool movieResourceFirst = false;  // the movie resource before the samples
};

// False when a sample cannot be read from the movie's source.
bool WriteMovieFile(const MovieRecord& movie, const MovieFileLayout& layout, std::vector<uint8_t>* file);

}  // namespace qts

#endif
