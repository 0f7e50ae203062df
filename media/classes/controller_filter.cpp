#include "controller_filter.h"

#include "core/quicktime.h"

namespace movora {

using namespace kivo;

namespace {

void RemoveFilter(HostObject player) {
    if (player == nullptr) return;
    if (auto controller = static_cast<qt::MovieController>(getMoviePlayerController(player)))
        qt::MCSetActionFilterWithRefCon(controller, nullptr, 0);
}

}  // namespace

// The filter is removed from the controller it was installed on, whatever
// the host program has written into Player since: no controller is left
// calling an instance that is gone.
void DetachPlayer(ControllerFilterData* data) {
    RemoveFilter(data->attachedPlayer);
    if (data->attachedPlayer != nullptr) KIVOUnlockObject(data->attachedPlayer);
    data->attachedPlayer = nullptr;
    if (data->player != nullptr) KIVOUnlockObject(data->player);
    data->player = nullptr;
}

// Player and the private field each hold a reference of their own, so that
// a host assignment to Player drops only Player's.
int32_t AttachPlayer(HostObject instance, ControllerFilterData* data, HostObject mplayer,
                     qt::MCActionFilterWithRefCon procedure) {
    DetachPlayer(data);
    if (mplayer == nullptr) return -1;
    auto controller = static_cast<qt::MovieController>(getMoviePlayerController(mplayer));
    if (controller == nullptr) return -1;
    qt::ComponentResult answer =
        qt::MCSetActionFilterWithRefCon(controller, procedure, reinterpret_cast<int32_t>(instance));
    if (answer != 0) return answer;
    KIVOLockObject(mplayer);
    data->player = mplayer;
    KIVOLockObject(mplayer);
    data->attachedPlayer = mplayer;
    return 0;
}

SavedGraphicsWorld::SavedGraphicsWorld() { qt::GetGWorld(&port_, &device_); }
SavedGraphicsWorld::~SavedGraphicsWorld() { qt::SetGWorld(port_, device_); }

}  // namespace movora
