// Controls on a window: bounds in the window's device-context coordinates,
// their own graphics in control coordinates, and redraw requests.
#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

ObjectInfo* LiveControl(HostObject control, const char* use) {
    ObjectInfo* info = LiveObject(control, use);
    if (info != nullptr && info->controlRecord == nullptr) {
        State().violations.push_back(std::string(use) + " of a " + info->className + ", not a control");
        return nullptr;
    }
    return info;
}

}  // namespace

HostObject NewControl(const std::string& controlName, HostObject window, HostRect bounds) {
    const ControlDefinition* record = FindControl(controlName);
    ObjectInfo* windowInfo = ObjectOf(window);
    if (record == nullptr || windowInfo == nullptr || !windowInfo->surface) return nullptr;
    entry::KIVOLockObject(window);
    HostObject control = NewControlInstance(record);
    ObjectInfo& info = *ObjectOf(control);
    info.window = window;
    info.bounds = bounds;
    return control;
}

void SetBounds(HostObject control, HostRect bounds) {
    if (ObjectInfo* info = LiveControl(control, "SetBounds")) info->bounds = bounds;
}

int InvalidationCount(HostObject control) {
    ObjectInfo* info = ObjectOf(control);
    return info ? info->invalidations : 0;
}

void DrawControl(HostObject control) {
    ObjectInfo* info = LiveControl(control, "DrawControl");
    if (info == nullptr) return;
    typedef void(KIVO_CALL * DrawFunction)(HostObject instance, HostObject graphics);
    const ControlBehaviour* behaviour = info->controlRecord->behaviour;
    void* draw = behaviour ? behaviour->slot[kControlSlotDraw] : nullptr;
    if (draw != nullptr) reinterpret_cast<DrawFunction>(draw)(control, info->window);
}

void DestroyControl(HostObject control) { entry::KIVOUnlockObject(control); }

namespace entry {

void KIVO_CALL GetControlBounds(HostObject control, HostRect* bounds) {
    ObjectInfo* info = LiveControl(control, "GetControlBounds");
    if (info != nullptr && bounds != nullptr) *bounds = info->bounds;
}

HostObject KIVO_CALL KIVOGetControlGraphics(HostObject control) {
    ObjectInfo* info = LiveControl(control, "KIVOGetControlGraphics");
    if (info == nullptr || !State().settings.controlGraphicsAvailable) return nullptr;
    ObjectInfo* window = ObjectOf(info->window);
    if (window == nullptr || !window->surface) return nullptr;
    std::shared_ptr<Surface> surface = window->surface;
    HostRect bounds = info->bounds;
    HostObject graphics = MakeObject(HostClass::Graphics, "");
    ObjectInfo& own = *ObjectOf(graphics);
    own.surface = surface;
    own.originX = bounds.left;
    own.originY = bounds.top;
    own.isControlGraphics = true;
    return graphics;
}

void KIVO_CALL KIVOInvalidateControl(HostObject control) {
    if (ObjectInfo* info = LiveControl(control, "KIVOInvalidateControl")) ++info->invalidations;
}

// The host keeps its background brush in the cell; the plug-in only lends it.
void KIVO_CALL KIVOSetSpecialBackground(HostObject control, uint32_t* cell) {
    if (LiveControl(control, "KIVOSetSpecialBackground") == nullptr || cell == nullptr) return;
    *cell = 0x42524853;
    ++State().drawn.specialBackgroundCalls;
}

}  // namespace entry
}  // namespace simhost
