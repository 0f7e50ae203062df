/*
 * Answers Gestalt from a process-wide map of selectors to responses. The map starts with the
 * QuickTime version, and the setters change what later calls see until a reset restores that
 * start.
 */
#include "gestalt.h"

#include <map>

#include "operation.h"

namespace qts {
namespace {

std::map<OSType, int32_t> DefaultResponses() { return {{gestaltQuickTime, kDefaultQuickTimeVersion}}; }

std::map<OSType, int32_t>& Responses() {
    static std::map<OSType, int32_t> responses = DefaultResponses();
    return responses;
}

}  // namespace

// Adds the selector or replaces its response.
void SetGestaltResponse(OSType selector, int32_t response) { Responses()[selector] = response; }
void RemoveGestaltResponse(OSType selector) { Responses().erase(selector); }
void ResetGestalt() { Responses() = DefaultResponses(); }

}  // namespace qts

// An injected failure reads as a selector this QuickTime does not know.
QT_API(OSErr) Gestalt(OSType selector, int32_t* response) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{gestaltUndefSelectorErr}, [&]() -> OSErr {
        if (!response) return paramErr;
        auto found = qts::Responses().find(selector);
        // A removed selector ends here like one never set, and the caller's response is left
        // untouched.
        if (found == qts::Responses().end()) return gestaltUndefSelectorErr;
        *response = found->second;
        return noErr;
    });
}
