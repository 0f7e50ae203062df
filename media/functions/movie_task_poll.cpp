#include "movie_task_poll.h"

#include "core/quicktime.h"

namespace movora {

void MovieTaskPoll(qt::Movie movie) {
    qt::CGrafPtr port = nullptr;
    qt::GDHandle device = nullptr;
    qt::GetGWorld(&port, &device);
    qt::MoviesTask(movie, 0);
    qt::SetGWorld(port, device);
}

}  // namespace movora
