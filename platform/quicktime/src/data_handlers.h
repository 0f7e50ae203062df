// The data handler components ('dhlr') for pointer, handle and URL data
// references. Each instance holds one data reference and the extensions
// attached to it.
#ifndef QTS_DATA_HANDLERS_H
#define QTS_DATA_HANDLERS_H

#include "qt_api.h"

namespace qts {

constexpr int32_t kDataHandlerVersion = 0x00070000;

void RegisterDataHandlerComponents();

}  // namespace qts

#endif
