// Gestalt: the selectors this QuickTime answers, a setting tests can change.
#ifndef QTS_GESTALT_H
#define QTS_GESTALT_H

#include "qt_api.h"

namespace qts {

constexpr int32_t kDefaultQuickTimeVersion = 0x07608000;  // 7.6, final release

void SetGestaltResponse(OSType selector, int32_t response);
void RemoveGestaltResponse(OSType selector);
void ResetGestalt();

}  // namespace qts

#endif
