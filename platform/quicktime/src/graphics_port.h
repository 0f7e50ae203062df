// QuickDraw's current port and device. This QuickTime starts with the screen
// port and the main device current, and draws movies through a port of its
// own, which it leaves current after servicing a movie, as drawing does; a
// client that must keep its port saves and restores it around the call.
#ifndef QTS_GRAPHICS_PORT_H
#define QTS_GRAPHICS_PORT_H

#include "qt_api.h"

namespace qts {

CGrafPtr ScreenPort();
CGrafPtr MovieDrawingPort();
GDHandle MainDevice();

CGrafPtr CurrentPort();
GDHandle CurrentDevice();
void MakeCurrent(CGrafPtr port, GDHandle device);
void ResetGraphicsPort();

}  // namespace qts

#endif
