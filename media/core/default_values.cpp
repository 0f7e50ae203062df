// Cutting default values out of declarations: "quality as integer=-1) as
// movie" becomes "quality as integer) as movie". The "=" and everything up to
// the next "," or ")" go; the separators and the result type stay.
#include <stdlib.h>

#include "movora.h"

namespace movora {

namespace {

bool HasDefault(const char* declaration) {
    for (const char* p = declaration; *p != '\0'; ++p) {
        if (*p == '=') return true;
    }
    return false;
}

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

void CopyWithoutDefaults(const char* from, char* to) {
    bool skipping = false;
    for (const char* p = from; *p != '\0'; ++p) {
        if (*p == '=') skipping = true;
        if (skipping && (*p == ',' || *p == ')')) skipping = false;
        if (!skipping) *to++ = *p;
    }
    *to = '\0';
}

}  // namespace

void StripDefaultValues(MethodDefinition* methods, uint32_t count) {
    for (uint32_t i = 0; methods != nullptr && i < count; ++i) {
        const char* declaration = methods[i].declaration;
        if (declaration == nullptr || !HasDefault(declaration)) continue;
        char* shortened = static_cast<char*>(calloc(Length(declaration) + 1, 1));
        if (shortened == nullptr) continue;  // this declaration keeps its defaults
        CopyWithoutDefaults(declaration, shortened);
        methods[i].declaration = shortened;
    }
}

}  // namespace movora
