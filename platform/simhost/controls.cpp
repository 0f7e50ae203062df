// Controls on a window: bounds in the window's device-context coordinates,
// their own graphics in control coordinates, and redraw requests.
#include "host_entries.h"
#include "host_state.h"
#include "surfaces.h"

namespace simhost {

namespace {

// Narrows LiveObject to objects that have a control record. Another kind of object is recorded as
// a violation and comes back as null, so callers need a single null test.
ObjectInfo* LiveControl(HostObject control, const char* use) {
    ObjectInfo* info = LiveObject(control, use);
    if (info != nullptr && info->controlRecord == nullptr) {
        State().violations.push_back(std::string(use) + " of a " + info->className + ", not a control");
        return nullptr;
    }
    return info;
}

// Gives null for a point outside the window, which lets controls hang over its edge. Rows follow
// one another without padding: in a window 100 wide, point (5, 2) is pixel 205.
uint32_t* WindowPixel(const Surface& window, int x, int y) {
    if (x < 0 || y < 0 || x >= window.width || y >= window.height) return nullptr;
    return window.bits + static_cast<size_t>(y) * window.width + x;
}

// A control with no area has graphics without pixels: what is drawn there is
// logged and shows nowhere.
void TakeControlArea(ObjectInfo& graphics, const std::shared_ptr<Surface>& window, const HostRect& bounds) {
    // Right and bottom lie just outside the area, so left 10 and right 30 make a width of 20.
    int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return;
    // Starts out white, which remains wherever the control reaches beyond the window and there is
    // no pixel to copy.
    std::shared_ptr<Surface> own = NewSurface(width, height, 0xFFFFFFFF);
    if (!own) return;
    // GDI may hold drawing calls back in a batch. Without the flush, the direct reads below could
    // miss what was just drawn on the window.
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (const uint32_t* p = WindowPixel(*window, bounds.left + x, bounds.top + y))
                own->bits[y * width + x] = *p;
        }
    }
    auto area = std::make_shared<ControlArea>();
    area->window = window;
    area->left = bounds.left;
    area->top = bounds.top;
    // Keeps a copy of the starting pixels, against which ComposeOntoWindow later finds out what
    // was drawn.
    area->before.assign(own->bits, own->bits + static_cast<size_t>(width) * height);
    graphics.surface = own;
    graphics.controlArea = area;
}

}  // namespace

// Carries what was drawn in the control's graphics over to the window. Both surface and
// controlArea must be set, which TakeControlArea does together or not at all.
void ComposeOntoWindow(const ObjectInfo& controlGraphics) {
    const Surface& own = *controlGraphics.surface;
    const ControlArea& area = *controlGraphics.controlArea;
    GdiFlush();
    for (int y = 0; y < own.height; ++y) {
        for (int x = 0; x < own.width; ++x) {
            size_t i = static_cast<size_t>(y) * own.width + x;
            // Unchanged pixels are skipped, so anything drawn on the window since the copy was
            // taken stays visible there. A pixel painted in the colour it already had counts as
            // unchanged.
            if (own.bits[i] == area.before[i]) continue;
            if (uint32_t* p = WindowPixel(*area.window, area.left + x, area.top + y)) *p = own.bits[i];
        }
    }
}

// Gives null, with nothing locked or made, when the control name is unknown or the window has no
// surface.
HostObject NewControl(const std::string& controlName, HostObject window, HostRect bounds) {
    const ControlDefinition* record = FindControl(controlName);
    ObjectInfo* windowInfo = ObjectOf(window);
    if (record == nullptr || windowInfo == nullptr || !windowInfo->surface) return nullptr;
    // Covers the reference stored in info.window below, so the window does not vanish beneath its
    // control.
    entry::KIVOLockObject(window);
    HostObject control = NewControlInstance(record);
    ObjectInfo& info = *ObjectOf(control);
    info.window = window;
    info.bounds = bounds;
    return control;
}

// Stores the bounds and asks for no redraw. Graphics handed out earlier keep the position and size
// they were made with.
void SetBounds(HostObject control, HostRect bounds) {
    if (ObjectInfo* info = LiveControl(control, "SetBounds")) info->bounds = bounds;
}

int InvalidationCount(HostObject control) {
    ObjectInfo* info = ObjectOf(control);
    return info ? info->invalidations : 0;
}

// Hands the window's graphics, not the control's own, to the plug-in's draw function. A control
// without a behaviour record or draw slot draws nothing.
void DrawControl(HostObject control) {
    ObjectInfo* info = LiveControl(control, "DrawControl");
    if (info == nullptr) return;
    typedef void(KIVO_CALL * DrawFunction)(HostObject instance, HostObject graphics);
    const ControlBehaviour* behaviour = info->controlRecord->behaviour;
    void* draw = behaviour ? behaviour->slot[kControlSlotDraw] : nullptr;
    if (draw != nullptr) reinterpret_cast<DrawFunction>(draw)(control, info->window);
}

// Gives up one reference; the control lives on while others are held.
void DestroyControl(HostObject control) { entry::KIVOUnlockObject(control); }

namespace entry {

void KIVO_CALL GetControlBounds(HostObject control, HostRect* bounds) {
    ObjectInfo* info = LiveControl(control, "GetControlBounds");
    // On failure the caller's rectangle is left as it was.
    if (info != nullptr && bounds != nullptr) *bounds = info->bounds;
}

// Makes a new graphics object with a fresh copy of the window's pixels on each successful call, so
// two of them do not see each other's drawing until they are composed onto the window.
HostObject KIVO_CALL KIVOGetControlGraphics(HostObject control) {
    ObjectInfo* info = LiveControl(control, "KIVOGetControlGraphics");
    if (info == nullptr || !State().settings.controlGraphicsAvailable) return nullptr;
    ObjectInfo* window = ObjectOf(info->window);
    if (window == nullptr || !window->surface) return nullptr;
    HostObject graphics = MakeObject(HostClass::Graphics, "");
    ObjectInfo& own = *ObjectOf(graphics);
    own.isControlGraphics = true;
    TakeControlArea(own, window->surface, info->bounds);
    return graphics;
}

void KIVO_CALL KIVOInvalidateControl(HostObject control) {
    // A request is counted and no drawing happens here; InvalidationCount reads the number back.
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
