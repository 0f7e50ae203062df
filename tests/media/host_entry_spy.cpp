/*
 * Stands between a plugin and the simulated host: the resolver handed out here gives wrappers for
 * five entry names and the host's own pointers for the rest. Four wrappers log the call and then
 * forward it; the string wrapper logs nothing and can answer by itself. The log and the conversion
 * switch are globals, so they last until ResetSpy.
 */
#include "host_entry_spy.h"

#include <cstring>

#include "simulated_host.h"

namespace kivotest {

namespace {

std::vector<SpiedCall> g_calls;
bool g_convertsUtf16 = false;

// Asks the simulated host's resolver directly, since Resolve would return the wrapper again and
// recurse without end. Entry must match the host function's signature, as the cast checks nothing.
template <typename Entry>
Entry HostEntry(const char* name) {
    return reinterpret_cast<Entry>(simhost::Resolver()(name));
}

std::vector<std::string> DeclarationsOf(const MethodDefinition* methods, uint32_t count) {
    std::vector<std::string> declarations;
    // A null declaration becomes an empty string, so positions still match the record's.
    for (uint32_t i = 0; i < count; ++i) declarations.push_back(methods[i].declaration ? methods[i].declaration : "");
    return declarations;
}

int32_t KIVO_CALL EnterMovies() {
    g_calls.push_back({"KIVOenterMovies", "", {}});
    return HostEntry<int32_t(KIVO_CALL*)()>("KIVOenterMovies")();
}

void KIVO_CALL RegisterClass(ClassDefinition* record) {
    g_calls.push_back({"PluginRegisterClass", record->name, DeclarationsOf(record->methods, record->methodCount)});
    HostEntry<void(KIVO_CALL*)(ClassDefinition*)>("PluginRegisterClass")(record);
}

void KIVO_CALL RegisterClassExtension(ClassExtensionDefinition* record) {
    g_calls.push_back(
        {"PluginRegisterClassExtension", record->name, DeclarationsOf(record->methods, record->methodCount)});
    HostEntry<void(KIVO_CALL*)(ClassExtensionDefinition*)>("PluginRegisterClassExtension")(record);
}

void KIVO_CALL RegisterMethod(MethodDefinition* record) {
    g_calls.push_back({"PluginRegisterMethod", record->declaration, {}});
    HostEntry<void(KIVO_CALL*)(MethodDefinition*)>("PluginRegisterMethod")(record);
}

// UTF-16 into an 8-bit encoding, as the description of SpyConvertsUtf16 says.
HostString KIVO_CALL ConvertString(HostString text, uint32_t encoding) {
    auto hosts = HostEntry<HostString(KIVO_CALL*)(HostString, uint32_t)>("KIVOConvertString");
    bool eightBit = encoding == kKIVOEncodingMacRoman || encoding == kKIVOEncodingASCII;
    // Null text, other encodings and a switch left off all go to the host.
    if (!g_convertsUtf16 || text == nullptr || text->encoding != kKIVOEncodingUTF16 || !eightBit) {
        return hosts(text, encoding);
    }
    std::string converted;
    for (int32_t i = 0; i + 1 < text->length; i += 2) {
        // Characters start at storage[1], low byte first: 0x41 0x00 gives 0x0041, 'A'. An odd last
        // byte is skipped.
        uint16_t character = static_cast<uint16_t>(text->storage[1 + i] | text->storage[2 + i] << 8);
        if (character < 0x80) {
            converted += static_cast<char>(character);
        } else if (character == 0xA9 && encoding == kKIVOEncodingMacRoman) {
            converted += static_cast<char>(0xA9);
        } else {
            return nullptr;
        }
    }
    return simhost::NewString(converted, encoding);
}

void* KIVO_CALL Resolve(const char* name) {
    struct Spied {
        const char* name;
        void* entry;
    };
    const Spied kSpied[] = {
        {"KIVOenterMovies", reinterpret_cast<void*>(&EnterMovies)},
        {"PluginRegisterClass", reinterpret_cast<void*>(&RegisterClass)},
        {"PluginRegisterClassExtension", reinterpret_cast<void*>(&RegisterClassExtension)},
        {"PluginRegisterMethod", reinterpret_cast<void*>(&RegisterMethod)},
        {"KIVOConvertString", reinterpret_cast<void*>(&ConvertString)},
    };
    void* hosts = simhost::Resolver()(name);
    for (const Spied& spied : kSpied) {
        // An entry the host lacks stays missing.
        if (std::strcmp(name, spied.name) == 0) return hosts != nullptr ? spied.entry : nullptr;
    }
    return hosts;
}

}  // namespace

// This is the live log: later calls extend it and ResetSpy empties it.
const std::vector<SpiedCall>& SpiedCalls() { return g_calls; }

void ResetSpy() {
    g_calls.clear();
    g_convertsUtf16 = false;
}

void SpyConvertsUtf16() { g_convertsUtf16 = true; }

HostEntryResolver SpyingResolver() { return &Resolve; }

}  // namespace kivotest
