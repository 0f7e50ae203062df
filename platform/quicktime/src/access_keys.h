// Access keys that unlock protected media, registered by type for the
// process.
#pragma once

#include <stdint.h>

namespace qts {

int32_t RegisteredAccessKeyCount(const char* type);  // null: all types
void ForgetAccessKeys();

}  // namespace qts
