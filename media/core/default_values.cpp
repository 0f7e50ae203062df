// Cutting default values out of declarations: "quality as integer=-1) as
// movie" becomes "quality as integer) as movie". The "=" and everything up to
// the next "," or ")" go; the separators and the result type stay.
#include "movora.h"

namespace movora {

namespace {

// Rewritten declarations live in the library's own data: valid for as long
// as the host can read the records, and nothing to free when it is unloaded.
char g_rewrittenDeclarations[2048];
size_t g_rewrittenUsed = 0;

// Zero-filled room for n bytes, or null when the pool is used up.
char* ReserveDeclaration(size_t n) {
    if (n > sizeof g_rewrittenDeclarations - g_rewrittenUsed) return nullptr;
    char* room = g_rewrittenDeclarations + g_rewrittenUsed;
    g_rewrittenUsed += n;
    return room;
}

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
        char* shortened = ReserveDeclaration(Length(declaration) + 1);
        if (shortened == nullptr) continue;  // this declaration keeps its defaults
        CopyWithoutDefaults(declaration, shortened);
        methods[i].declaration = shortened;
    }
}

}  // namespace movora
