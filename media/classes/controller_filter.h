// What the two movie-controller filter classes share: their data, attaching
// a filter procedure to a player's controller, and detaching it again from
// the player it was attached to.
#ifndef MOVORA_CONTROLLER_FILTER_H
#define MOVORA_CONTROLLER_FILTER_H

#include "core/movora.h"
#include "core/quicktime_types.h"

namespace movora {

// What a controller holds as the filter's reference value: a cell of the
// plug-in's own that names the instance. A cell is given back only once its
// controller has let go of the filter; when that is not certain (the removal
// failed, or the player had no controller left to ask) it stays, marked dead,
// so that a late call of the procedure finds no instance instead of a gone one.
struct FilterCell {
    HostObject instance;        // null once the cell is dead
    HostObject attachedPlayer;  // the player whose controller was given the filter
    FilterCell* next;           // in the list of free cells, or of dead ones
};

struct ControllerFilterData {
    HostObject player;  // Player: the host's to read and write
    FilterCell* cell;   // while attached
};
static_assert(sizeof(ControllerFilterData) == 8, "ControllerFilterData layout");

void DetachPlayer(ControllerFilterData* data);

// Installs the procedure on mplayer's controller with a new cell naming the
// instance as its reference value: 0, -1 for no player, no controller or no
// memory for the cell, or QuickTime's answer.
int32_t AttachPlayer(HostObject instance, ControllerFilterData* data, HostObject mplayer,
                     qt::MCActionFilterWithRefCon procedure);

// The instance a filter procedure's reference value names; null for 0 and
// for a dead cell.
inline HostObject InstanceOfReference(int32_t refCon) {
    return refCon != 0 ? reinterpret_cast<const FilterCell*>(refCon)->instance : nullptr;
}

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
