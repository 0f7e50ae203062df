// MoviePlayerActionFilterZVK: reports every action a movie controller performs, as its
// Action event; the handler's answer goes back to the controller.
#include "controller_filter.h"
#include "host/instance_data.h"

namespace movora {

using namespace kivo;

namespace {

ControllerFilterData* DataOf(HostObject instance) {
    return InstanceDataOf<ControllerFilterData>(instance, g_actionFilterClass);
}

void KIVO_CALL Construct(HostObject /*instance*/) {}

void KIVO_CALL Close(HostObject instance) { DetachPlayer(DataOf(instance)); }

int32_t KIVO_CALL Attach(HostObject instance, HostObject /*player*/) {
    DetachPlayer(DataOf(instance));
    return -1;
}

PropertyDefinition kProperties[] = {
    {nullptr, "Player", "MoviePlayer", 0, kKIVODirectAccess, kKIVODirectAccess,
     static_cast<uint32_t>(offsetof(ControllerFilterData, player)), 0, 0, nullptr},
};

MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(Attach), nullptr, "Attach(mplayer as movieplayer) as integer", 0},
    {MOVORA_FUNCTION(Close), nullptr, "Close", 0},
};

EventDefinition kEvents[] = {
    {"Action(action as integer, parameter as memoryblock) as boolean", 0},
};

}  // namespace

ClassDefinition g_actionFilterClass = {
    kKIVOInterfaceVersion, "MoviePlayerActionFilterZVK", 0, sizeof(ControllerFilterData), 0,
    MOVORA_FUNCTION(Construct), MOVORA_FUNCTION(Close),
    kProperties, MOVORA_COUNT(kProperties), kMethods, MOVORA_COUNT(kMethods),
    kEvents, MOVORA_COUNT(kEvents), {},
};

}  // namespace movora
