// The two toolbar item controls this library registers.
#ifndef TABRIN_TOOLBAR_CONTROLS_H
#define TABRIN_TOOLBAR_CONTROLS_H

#include "host/host_binders.h"

namespace tabrin {

extern ControlDefinition g_standardToolbarItemControl;
extern ControlDefinition g_toolbarItemControl;

// Behaviour slots 9 and 10 of both controls: the host calls them and
// nothing is to be done.
inline void KIVO_CALL DoNothing() {}

}  // namespace tabrin

#endif
