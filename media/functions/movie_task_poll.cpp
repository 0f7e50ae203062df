#include "movie_task_poll.h"

#include "core/saved_graphics_world.h"

namespace movora {

void MovieTaskPoll(qt::Movie movie) {
    SavedGraphicsWorld saved;
    qt::MoviesTask(movie, 0);
}

}  // namespace movora
