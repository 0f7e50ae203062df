// QTStatusFilterZVK: reports the status strings a movie controller is asked to show, as its
// Action event; the handler's answer goes back to the controller.
#include <cstring>

#include "controller_filter.h"
#include "core/conversions.h"
#include "host/instance_data.h"

namespace movora {

using namespace kivo;

namespace {

constexpr uint32_t kNoParticularEncoding = 0xFFFF;

EventDefinition kEvents[] = {
    {"Action(message as string, flags as integer) as boolean", 0},
};
typedef uint32_t(KIVO_CALL* ActionHandler)(HostObject instance, HostString message, int32_t flags);

// Filled by the first constructor; every instance installs the same procedure.
qt::MCActionFilterWithRefCon g_statusFilterProcedure;

ControllerFilterData* DataOf(HostObject instance) {
    return InstanceDataOf<ControllerFilterData>(instance, g_statusFilterClass);
}

uint8_t RaiseAction(HostObject instance, const qt::QTStatusStringRecord* status) {
    auto handler = reinterpret_cast<ActionHandler>(GetEventInstance(instance, &kEvents[0]));
    if (handler == nullptr) return 0;
    KIVOLockObject(instance);
    const char* text = status != nullptr ? status->statusString : nullptr;
    HostString message =
        text != nullptr ? BuildHostString(text, static_cast<int32_t>(std::strlen(text)), kNoParticularEncoding) : nullptr;
    uint8_t handled = static_cast<uint8_t>(handler(instance, message, status != nullptr ? status->stringTypeFlags : 0));
    if (message != nullptr) KIVOUnlockString(message);
    KIVOUnlockObject(instance);
    return handled;
}

__attribute__((noinline)) qt::Boolean ReportStatus(void* params, int32_t refCon) {
    SavedGraphicsWorld world;
    HostObject instance = InstanceOfReference(refCon);
    if (instance == nullptr) return 0;
    return RaiseAction(instance, static_cast<const qt::QTStatusStringRecord*>(params));
}

// Every action but the status string goes on at once, untouched: the test
// is all the procedure does before handing over.
qt::Boolean QT_CALL StatusFilterProcedure(qt::MovieController /*controller*/, int16_t action, void* params,
                                          int32_t refCon) {
    if (action != qt::mcActionShowStatusString) return 0;
    return ReportStatus(params, refCon);
}

void KIVO_CALL Construct(HostObject /*instance*/) {
    if (g_statusFilterProcedure == nullptr) g_statusFilterProcedure = &StatusFilterProcedure;
}

void KIVO_CALL Close(HostObject instance) { DetachPlayer(DataOf(instance)); }

int32_t KIVO_CALL Attach(HostObject instance, HostObject player) {
    return AttachPlayer(instance, DataOf(instance), player, g_statusFilterProcedure);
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

ClassDefinition g_statusFilterClass = {
    kKIVOInterfaceVersion, "QTStatusFilterZVK", 0, sizeof(ControllerFilterData), 0,
    MOVORA_FUNCTION(Construct), MOVORA_FUNCTION(Close),
    kProperties, MOVORA_COUNT(kProperties), kMethods, MOVORA_COUNT(kMethods),
    kEvents, MOVORA_COUNT(kEvents), {},
};

}  // namespace movora
