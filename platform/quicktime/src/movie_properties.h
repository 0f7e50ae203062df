// The movie properties that this QuickTime keeps on a movie.
#pragma once

#include <stddef.h>

#include "qt_api.h"

namespace qts {

// kQTPropertyNotSupportedErr for a property that is not kept, and
// kQTPropertyBadValueSizeErr for a value of the wrong size.
OSStatus KeepMovieProperty(Movie movie, QTPropertyClass propClass, QTPropertyID propID, const void* value,
                           size_t size);

}  // namespace qts
