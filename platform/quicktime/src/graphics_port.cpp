/*
 * Keeps the current port and device as one pair that GetGWorld reads and SetGWorld replaces. The
 * screen port, movie port and main device are static objects whose addresses serve as their
 * identities.
 */
#include "graphics_port.h"

struct OpaqueGrafPtr {
    const char* name;
};

struct OpaqueGDevice {
    const char* name;
};

namespace qts {
namespace {

OpaqueGrafPtr screenPort{"screen"};
OpaqueGrafPtr movieDrawingPort{"movie drawing"};
OpaqueGDevice mainDevice{"main device"};
// A handle points to a master pointer, so the device needs this variable to have one.
OpaqueGDevice* mainDeviceMaster = &mainDevice;

struct PortState {
    CGrafPtr port = &screenPort;
    GDHandle device = &mainDeviceMaster;
};

PortState& State() {
    static PortState state;
    return state;
}

}  // namespace

CGrafPtr ScreenPort() { return &screenPort; }
CGrafPtr MovieDrawingPort() { return &movieDrawingPort; }
GDHandle MainDevice() { return &mainDeviceMaster; }

CGrafPtr CurrentPort() { return State().port; }
GDHandle CurrentDevice() { return State().device; }

void MakeCurrent(CGrafPtr port, GDHandle device) {
    // Both values are stored as given, null included, with no lookup.
    State().port = port;
    State().device = device;
}

void ResetGraphicsPort() { State() = PortState{}; }

}  // namespace qts

QT_API(void) GetGWorld(CGrafPtr* port, GDHandle* gdh) {
    if (port) *port = qts::CurrentPort();
    if (gdh) *gdh = qts::CurrentDevice();
}

QT_API(void) SetGWorld(CGrafPtr port, GDHandle gdh) { qts::MakeCurrent(port, gdh); }
