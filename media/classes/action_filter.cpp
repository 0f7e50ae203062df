// MoviePlayerActionFilterZVK: reports every action a movie controller performs, as its
// Action event; the handler's answer goes back to the controller.
#include "controller_filter.h"
#include "host/instance_data.h"

namespace movora {

using namespace kivo;

namespace {

EventDefinition kEvents[] = {
    {"Action(action as integer, parameter as memoryblock) as boolean", 0},
};
typedef uint32_t(KIVO_CALL* ActionHandler)(HostObject instance, int32_t action, HostObject parameter);

// Filled by the first constructor; every instance installs the same procedure.
qt::MCActionFilterWithRefCon g_actionFilterProcedure;

ControllerFilterData* DataOf(HostObject instance) {
    return InstanceDataOf<ControllerFilterData>(instance, g_actionFilterClass);
}

// Runs for every action: without a handler it costs one lookup. The parameter
// block stands over the address QuickTime gave, which for some actions is a
// value rather than an address.
qt::Boolean QT_CALL ActionFilterProcedure(qt::MovieController /*controller*/, int16_t action, void* params,
                                          int32_t refCon) {
    HostObject instance = InstanceOfReference(refCon);
    if (instance == nullptr) return 0;
    auto handler = reinterpret_cast<ActionHandler>(GetEventInstance(instance, &kEvents[0]));
    if (handler == nullptr) return 0;
    KIVOLockObject(instance);
    uint8_t handled;
    {
        SavedGraphicsWorld world;
        HostObject parameter = params != nullptr ? PtrToMemoryBlock(params) : nullptr;
        handled = static_cast<uint8_t>(handler(instance, action, parameter));
        if (parameter != nullptr) KIVOUnlockObject(parameter);
    }
    KIVOUnlockObject(instance);
    return handled;
}

void KIVO_CALL Construct(HostObject /*instance*/) {
    if (g_actionFilterProcedure == nullptr) g_actionFilterProcedure = &ActionFilterProcedure;
}

void KIVO_CALL Close(HostObject instance) { DetachPlayer(DataOf(instance)); }

int32_t KIVO_CALL Attach(HostObject instance, HostObject player) {
    return AttachPlayer(instance, DataOf(instance), player, g_actionFilterProcedure);
}

PropertyDefinition kProperties[] = {
    {nullptr, "Player", "MoviePlayer", 0, kKIVODirectAccess, kKIVODirectAccess,
     static_cast<uint32_t>(offsetof(ControllerFilterData, player)), 0, 0, nullptr},
};

MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(Attach), nullptr, "Attach(mplayer as movieplayer) as integer", 0},
    {MOVORA_FUNCTION(Close), nullptr, "Close", 0},
};

}  // namespace

ClassDefinition g_actionFilterClass = {
    kKIVOInterfaceVersion, "MoviePlayerActionFilterZVK", 0, sizeof(ControllerFilterData), 0,
    MOVORA_FUNCTION(Construct), MOVORA_FUNCTION(Close),
    kProperties, MOVORA_COUNT(kProperties), kMethods, MOVORA_COUNT(kMethods),
    kEvents, MOVORA_COUNT(kEvents), {},
};

}  // namespace movora
