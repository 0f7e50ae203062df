// The text encodings that CoreFoundation strings convert from and to here.
#ifndef QTS_TEXT_ENCODINGS_H
#define QTS_TEXT_ENCODINGS_H

#include <stdint.h>

#include <string>

#include "qt_api.h"

namespace qts {

// False when the bytes are not text of the encoding, or the encoding is
// not one this QuickTime converts.
bool DecodeText(const uint8_t* bytes, size_t size, CFStringEncoding encoding, std::u16string* text);
bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes);

}  // namespace qts

#endif
