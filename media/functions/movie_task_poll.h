#ifndef MOVORA_MOVIE_TASK_POLL_H
#define MOVORA_MOVIE_TASK_POLL_H

#include "core/quicktime_types.h"

namespace movora {

// Gives the movie (null: every active movie) one turn of QuickTime's
// processing, with the current graphics port and device kept as they were.
void MovieTaskPoll(qt::Movie movie);

}  // namespace movora

#endif
