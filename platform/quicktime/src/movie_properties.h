// The movie properties that this QuickTime keeps on a movie.
#ifndef QTS_MOVIE_PROPERTIES_H
#define QTS_MOVIE_PROPERTIES_H

#include <stddef.h>

#include "qt_api.h"

namespace qts {

// kQTPropertyNotSupportedErr for a property that is not kept, and
// kQTPropertyBadValueSizeErr for a value of the wrong size.
OSStatus KeepMovieProperty(Movie movie, QTPropertyClass propClass, QTPropertyID propID, const void* value, size_t size);

}  // namespace qts

#endif
