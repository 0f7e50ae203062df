// Host strings: reference-counted records in the host's layout.
#include <cstring>

#include "host_entries.h"
#include "host_state.h"

namespace simhost {

namespace {

bool IsAscii(const std::string& text) {
    // Read as unsigned char: with a signed char, bytes from 0x80 up would be negative and pass as
    // ASCII.
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

HostString MakeString(const void* bytes, size_t length, uint32_t encoding) {
    auto record = std::make_unique<KIVOStringRecord>();
    StringInfo info;
    // The layout is a length byte, the text and a terminating null: "abc" takes five bytes, 3 a b
    // c 0. The length byte stops at 255, so longer texts have their true length only in
    // record->length.
    info.storage.assign(length + 2, 0);
    info.storage[0] = static_cast<uint8_t>(length > 255 ? 255 : length);
    if (length > 0) std::memcpy(&info.storage[1], bytes, length);
    record->hostPrivate0 = 0x53545221;
    // This pointer must stay good when info is moved into the map below, so storage has to be a
    // container that hands over its buffer on a move.
    record->storage = info.storage.data();
    record->hostPrivate8 = 0;
    record->length = static_cast<int32_t>(length);
    record->encoding = encoding;
    HostString text = record.get();
    info.record = std::move(record);
    State().strings.emplace(text, std::move(info));
    return text;
}

std::string Text(HostString text) {
    if (text == nullptr) return std::string();
    // Skips the length byte and goes by length instead of the terminator, so null bytes inside the
    // text are kept.
    return std::string(reinterpret_cast<const char*>(text->storage + 1), static_cast<size_t>(text->length));
}

// A caption "&Open" is shown as "Open"; "&&" stands for one ampersand.
std::string WithoutAmpersandMarks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            // Steps over the second mark so that it is not read again: "&&&" gives one ampersand,
            // and the last mark, having no partner, is dropped.
            ++i;
        }
    }
    return out;
}

}  // namespace

// Null is answered quietly; an unknown or released string is also recorded as a violation naming
// the use. The pointer is looked up before it is read, so an address the host never made is not
// dereferenced.
StringInfo* LiveString(HostString text, const char* use) {
    if (text == nullptr) return nullptr;
    auto found = State().strings.find(text);
    if (found == State().strings.end()) {
        State().violations.push_back(std::string(use) + " of a string the host never made");
        return nullptr;
    }
    if (!found->second.alive) {
        State().violations.push_back(std::string(use) + " of released string \"" + Text(text) + "\"");
        return nullptr;
    }
    return &found->second;
}

HostString NewString(const std::string& text, uint32_t encoding) {
    return MakeString(text.data(), text.size(), encoding);
}

std::string TextOf(HostString text) { return Text(text); }

// Unlike LiveString, asking about a released or unknown string records no violation.
int ReferenceCount(HostString text) {
    auto found = State().strings.find(text);
    if (found == State().strings.end() || !found->second.alive) return 0;
    return found->second.references;
}

void Release(HostString text) { entry::KIVOUnlockString(text); }

void SetConstant(const std::string& name, const std::string& value) { State().constants[name] = value; }

void MakeUnconvertible(const std::string& text) { State().unconvertible.insert(text); }

namespace entry {

HostString KIVO_CALL KIVOBuildString(const void* bytes, int32_t length) {
    // Null bytes are accepted with length 0 and make an empty string.
    if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
    return MakeString(bytes, static_cast<size_t>(length), kKIVOEncodingNone);
}

// Conversion keeps the bytes: the simulated host's texts are ASCII or already
// in the target encoding, and text marked unconvertible has no conversion.
HostString KIVO_CALL KIVOConvertString(HostString text, uint32_t encoding) {
    // A null text passes this test and is converted as empty text, giving a new string.
    if (text != nullptr && LiveString(text, "KIVOConvertString") == nullptr) return nullptr;
    std::string bytes = Text(text);
    if (State().unconvertible.count(bytes) != 0) return nullptr;
    bool sameEncoding = text != nullptr && text->encoding == encoding;
    // Text with bytes from 0x80 up passes only if it already carries the target encoding; the mark
    // tested above refuses even then.
    if (!sameEncoding && !IsAscii(bytes)) return nullptr;
    // A new string is made even when the encoding is unchanged, so the source keeps its own count
    // and the result is released separately.
    return MakeString(bytes.data(), bytes.size(), encoding);
}

void KIVO_CALL KIVOSetStringEncoding(HostString text, uint32_t encoding) {
    if (text == nullptr || LiveString(text, "KIVOSetStringEncoding") == nullptr) return;
    // Only the label changes, in the shared record, so every holder of the string sees the new
    // encoding over the same bytes.
    text->encoding = encoding;
}

uint32_t KIVO_CALL KIVOGetFontEncoding(const char* fontName) {
    if (fontName != nullptr && std::strcmp(fontName, "System") == 0) {
        return State().settings.systemFontEncoding;
    }
    return kKIVOEncodingMacRoman;
}

void KIVO_CALL KIVOLockString(HostString text) {
    if (text == nullptr) return;
    if (StringInfo* info = LiveString(text, "KIVOLockString")) ++info->references;
}

void KIVO_CALL KIVOUnlockString(HostString text) {
    if (text == nullptr) return;
    StringInfo* info = LiveString(text, "KIVOUnlockString");
    if (info == nullptr) return;
    // The record stays in the map, marked dead. That lets LiveString report a later use with its
    // text, and keeps the address from being given to a new string.
    if (--info->references == 0) info->alive = false;
}

void KIVO_CALL KIVOStripAmpersands(HostString* variable) {
    if (variable == nullptr || *variable == nullptr) return;
    HostString old = *variable;
    if (LiveString(old, "KIVOStripAmpersands") == nullptr) return;
    std::string stripped = WithoutAmpersandMarks(Text(old));
    *variable = MakeString(stripped.data(), stripped.size(), old->encoding);
    // The variable's reference to the old string ends here, as the new one has taken its place;
    // other holders keep the unstripped text.
    KIVOUnlockString(old);
}

HostString KIVO_CALL PluginInterpretConstantValue(HostString caption) {
    if (caption == nullptr) return nullptr;
    if (LiveString(caption, "PluginInterpretConstantValue") == nullptr) return nullptr;
    std::string text = Text(caption);
    // "#Title" looks up "Title", with case significant. An unknown name falls through and is
    // returned with its "#".
    if (!text.empty() && text[0] == '#') {
        auto found = State().constants.find(text.substr(1));
        if (found != State().constants.end()) {
            return MakeString(found->second.data(), found->second.size(), caption->encoding);
        }
    }
    // The lock gives the caller a reference to release, just as the new string made for a constant
    // does.
    KIVOLockString(caption);
    return caption;
}

HostString KIVO_CALL PluginDefaultControlCaption() {
    const std::string& caption = State().settings.defaultCaption;
    return MakeString(caption.data(), caption.size(), kKIVOEncodingNone);
}

}  // namespace entry
}  // namespace simhost
