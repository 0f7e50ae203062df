// CoreFoundation strings and URLs: reference-counted objects, each freed by
// the release that drops its last reference.
#ifndef QTS_CF_OBJECTS_H
#define QTS_CF_OBJECTS_H

#include <stdint.h>

#include <string>

#include "qt_api.h"

namespace qts {

// The text of a live CFString, or false.
bool StringText(CFStringRef string, std::u16string* text);
// The text of a live CFURL, or false.
bool UrlText(CFURLRef url, std::u16string* text);
int32_t LiveCFObjectCount();
void ReleaseAllCFObjects();

}  // namespace qts

#endif
