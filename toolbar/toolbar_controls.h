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

// Both controls fill the same behaviour slots and leave the others empty.
#define TABRIN_BEHAVIOUR(construct, destruct, draw)                                  \
    {{                                                                               \
        reinterpret_cast<void*>(&(construct)), /* 0 */                               \
        reinterpret_cast<void*>(&(destruct)),  /* 1 */                               \
        reinterpret_cast<void*>(&(draw)),      /* 2 */                               \
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                        \
        reinterpret_cast<void*>(&DoNothing), /* 9 */                                 \
        reinterpret_cast<void*>(&DoNothing), /* 10 */                                \
    }}

}  // namespace tabrin

#endif
