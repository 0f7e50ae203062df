// What the two movie-controller filter classes share: their data, attaching
// a filter procedure to a player's controller, and detaching it again from
// the player it was attached to.
#ifndef MOVORA_CONTROLLER_FILTER_H
#define MOVORA_CONTROLLER_FILTER_H

#include "core/movora.h"
#include "core/quicktime_types.h"

namespace movora {

struct ControllerFilterData {
    HostObject player;          // Player: the host's to read and write
    HostObject attachedPlayer;  // the player whose controller carries the filter
};
static_assert(sizeof(ControllerFilterData) == 8, "ControllerFilterData layout");

void DetachPlayer(ControllerFilterData* data);

// Installs the procedure on mplayer's controller with the instance as its
// reference value: 0, -1 for no player or no controller, or QuickTime's answer.
int32_t AttachPlayer(HostObject instance, ControllerFilterData* data, HostObject mplayer,
                     qt::MCActionFilterWithRefCon procedure);

// Keeps the port and device current when the handler ran, as they were before.
class SavedGraphicsWorld {
public:
    SavedGraphicsWorld();
    ~SavedGraphicsWorld();
    SavedGraphicsWorld(const SavedGraphicsWorld&) = delete;
    SavedGraphicsWorld& operator=(const SavedGraphicsWorld&) = delete;

private:
    qt::CGrafPtr port_ = nullptr;
    qt::GDHandle device_ = nullptr;
};

}  // namespace movora

#endif
