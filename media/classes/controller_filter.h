// What the two movie-controller filter classes share: their data and the
// detaching of a filter from the player it was attached to.
#ifndef MOVORA_CONTROLLER_FILTER_H
#define MOVORA_CONTROLLER_FILTER_H

#include "core/movora.h"

namespace movora {

struct ControllerFilterData {
    HostObject player;          // Player: the host's to read and write
    HostObject attachedPlayer;  // the player whose controller carries the filter
};
static_assert(sizeof(ControllerFilterData) == 8, "ControllerFilterData layout");

void DetachPlayer(ControllerFilterData* data);

}  // namespace movora

#endif
