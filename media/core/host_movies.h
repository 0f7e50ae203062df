#ifndef MOVORA_HOST_MOVIES_H
#define MOVORA_HOST_MOVIES_H

#include "conversions.h"

namespace movora {

// A movie just made, handed to a new host Movie (or EditableMovie). When the
// host makes no instance the movie has no owner, so it is disposed of here.
HostObject HandMovieToHost(qt::Movie movie);
HostObject HandEditableMovieToHost(qt::Movie movie);

}  // namespace movora

#endif
