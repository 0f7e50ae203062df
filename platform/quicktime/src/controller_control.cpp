// The controls of qt_substitute_control.h that drive movie controllers as a
// user or the network would. They are not operations: a test's hand is not
// a client's call.
#include <cstring>
#include <string>

#include "movie_controllers.h"
#include "operation.h"
#include "qt_substitute_control.h"

QT_ENTRY(ComponentResult) QTSubstituteControllerPerformAction(MovieController mc, int16_t action, void* params) {
    return qts::Accessor(ComponentResult{badComponentInstance}, [&]() -> ComponentResult {
        qts::ControllerState* state = qts::FindController(mc);
        return state ? qts::PerformControllerAction(state, action, params) : ComponentResult{badComponentInstance};
    });
}

QT_ENTRY(ComponentResult) QTSubstituteControllerShowStatus(MovieController mc, const char* text, int32_t flags) {
    QTStatusStringRecord record{flags, const_cast<char*>(text)};
    return QTSubstituteControllerPerformAction(mc, mcActionShowStatusString, &record);
}

QT_ENTRY(MCActionFilterWithRefCon) QTSubstituteControllerFilter(MovieController mc, int32_t* refCon) {
    qts::ControllerState* state = qts::FindController(mc);
    if (refCon) *refCon = state ? state->refCon : 0;
    return state ? state->filter : nullptr;
}

QT_ENTRY(int32_t)
QTSubstituteControllerStatusString(MovieController mc, char* buffer, int32_t bufferSize, int32_t* flags) {
    qts::ControllerState* state = qts::FindController(mc);
    if (flags) *flags = state ? state->statusFlags : 0;
    if (!state || !buffer || bufferSize <= 0 || state->statusString.size() + 1 > static_cast<size_t>(bufferSize))
        return -1;
    std::memcpy(buffer, state->statusString.c_str(), state->statusString.size() + 1);
    return static_cast<int32_t>(state->statusString.size());
}
