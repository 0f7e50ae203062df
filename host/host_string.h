// Reading a host string: its text starts one byte into its storage, after
// the length byte, and nil reads as empty text.
#ifndef KIVO_HOST_STRING_H
#define KIVO_HOST_STRING_H

#include "kivo_records.h"

namespace kivo {

inline int32_t TextLength(HostString text) { return text != nullptr && text->length > 0 ? text->length : 0; }

inline const uint8_t* TextBytes(HostString text) {
    static const uint8_t kEmpty[2] = {0, 0};
    return text != nullptr && text->storage != nullptr ? text->storage + 1 : kEmpty + 1;
}

// The text with the length byte before it, as QuickTime's Pascal strings
// are: null when the text does not fit in one length byte. Nil is the
// empty Pascal string.
inline const uint8_t* PascalText(HostString text) {
    static const uint8_t kEmpty[1] = {0};
    if (text == nullptr || text->storage == nullptr || text->length <= 0) return kEmpty;
    if (text->length > 255 || text->storage[0] != text->length) return nullptr;
    return text->storage;
}

}  // namespace kivo

#endif
