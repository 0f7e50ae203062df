// Access keys that unlock protected media, registered by type for the
// process.
#ifndef QTS_ACCESS_KEYS_H
#define QTS_ACCESS_KEYS_H

#include <stdint.h>

namespace qts {

int32_t RegisteredAccessKeyCount(const char* type);  // null: all types
void ForgetAccessKeys();

}  // namespace qts

#endif
