#include "controller_filter.h"

namespace movora {

using namespace kivo;

// The filter is removed from the controller it was installed on, whatever
// the host program has written into Player since.
void DetachPlayer(ControllerFilterData* data) {
    if (data->player != nullptr) KIVOUnlockObject(data->player);
    data->player = nullptr;
    if (data->attachedPlayer != nullptr) KIVOUnlockObject(data->attachedPlayer);
    data->attachedPlayer = nullptr;
}

}  // namespace movora
