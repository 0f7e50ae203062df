#include "data_refs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "byte_order.h"
#include "memory.h"

namespace qts {
namespace {

constexpr size_t kExtensionHeaderSize = 8;

size_t RecordSize(OSType type, const uint8_t* bytes, size_t size) {
    switch (type) {
        case PointerDataHandlerSubType: return sizeof(PointerDataRefRecord);
        case HandleDataHandlerSubType: return sizeof(Handle);
        case URLDataHandlerSubType: {
            const void* nul = std::memchr(bytes, 0, size);
            return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes) + 1 : 0;
        }
        default: return 0;
    }
}

// Reads what follows the record: the name, then extension atoms. Trailing
// bytes that do not make a whole atom are ignored, as the reference itself
// is still good.
void ParseExtensions(const uint8_t* bytes, size_t size, DataRef* ref) {
    if (size == 0) return;
    size_t nameSize = size_t{bytes[0]} + 1;
    if (nameSize > size) return;
    ref->hasFileName = true;
    ref->fileName.assign(bytes, bytes + nameSize);
    size_t at = nameSize;
    while (size - at >= kExtensionHeaderSize) {
        uint32_t atomSize = ReadBig32(bytes + at);
        if (atomSize < kExtensionHeaderSize || atomSize > size - at) return;
        ref->extensions.emplace_back(ReadBig32(bytes + at + 4),
                                     std::vector<uint8_t>(bytes + at + kExtensionHeaderSize, bytes + at + atomSize));
        at += atomSize;
    }
}

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

std::vector<uint8_t> DataRef::Serialize() const {
    std::vector<uint8_t> bytes = record;
    if (!hasFileName && extensions.empty()) return bytes;
    if (hasFileName)
        bytes.insert(bytes.end(), fileName.begin(), fileName.end());
    else
        bytes.push_back(0);
    for (const auto& extension : extensions) {
        uint8_t header[kExtensionHeaderSize];
        WriteBig32(header, static_cast<uint32_t>(kExtensionHeaderSize + extension.second.size()));
        WriteBig32(header + 4, extension.first);
        bytes.insert(bytes.end(), header, header + kExtensionHeaderSize);
        bytes.insert(bytes.end(), extension.second.begin(), extension.second.end());
    }
    return bytes;
}

void DataRef::SetExtension(OSType extensionType, const uint8_t* bytes, size_t size) {
    if (extensionType == kDataRefExtensionFileName) {
        // The name is kept as a length-prefixed string whatever its handle held
        // beyond the length byte's count.
        size_t length = size ? std::min<size_t>(bytes[0], size - 1) : 0;
        fileName.assign(1, static_cast<uint8_t>(length));
        fileName.insert(fileName.end(), bytes + 1, bytes + 1 + length);
        hasFileName = true;
        return;
    }
    for (auto& extension : extensions) {
        if (extension.first == extensionType) {
            extension.second.assign(bytes, bytes + size);
            return;
        }
    }
    extensions.emplace_back(extensionType, std::vector<uint8_t>(bytes, bytes + size));
}

bool DataRef::GetExtension(OSType extensionType, std::vector<uint8_t>* bytes) const {
    if (extensionType == kDataRefExtensionFileName) {
        if (!hasFileName) return false;
        *bytes = fileName;
        return true;
    }
    for (const auto& extension : extensions) {
        if (extension.first != extensionType) continue;
        *bytes = extension.second;
        return true;
    }
    return false;
}

bool IsKnownDataRefType(OSType type) {
    return type == PointerDataHandlerSubType || type == HandleDataHandlerSubType || type == URLDataHandlerSubType;
}

bool ParseDataRef(OSType type, const uint8_t* bytes, size_t size, DataRef* out) {
    size_t recordSize = RecordSize(type, bytes, size);
    if (recordSize == 0 || recordSize > size) return false;
    *out = DataRef{};
    out->type = type;
    out->record.assign(bytes, bytes + recordSize);
    ParseExtensions(bytes + recordSize, size - recordSize, out);
    return true;
}

OSErr OpenDataRefSource(const DataRef& ref, std::unique_ptr<ByteSource>* source) {
    switch (ref.type) {
        case PointerDataHandlerSubType: {
            PointerDataRefRecord record;
            std::memcpy(&record, ref.record.data(), sizeof record);
            if (!record.data || record.dataLength <= 0) return invalidDataRef;
            *source = MemoryBytes(record.data, static_cast<size_t>(record.dataLength));
            return noErr;
        }
        case HandleDataHandlerSubType: {
            Handle h;
            std::memcpy(&h, ref.record.data(), sizeof h);
            if (!IsLiveHandle(h)) return invalidDataRef;
            *source = HandleBytesSource(h);
            return noErr;
        }
        case URLDataHandlerSubType: {
            std::string path;
            if (!FileUrlToPath(reinterpret_cast<const char*>(ref.record.data()), &path)) return couldNotResolveDataRef;
            *source = FileBytes(path);
            return *source ? OSErr{noErr} : OSErr{fnfErr};
        }
        default: return noDataHandler;
    }
}

bool FileUrlToPath(const std::string& url, std::string* path) {
    static const char kScheme[] = "file://";
    if (url.compare(0, sizeof kScheme - 1, kScheme) != 0) return false;
    std::string rest = url.substr(sizeof kScheme - 1);
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return false;
    rest = PercentDecoded(rest);
#ifdef _WIN32
    // file:///C:/folder names C:/folder.
    if (rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[1])) && rest[2] == ':') rest.erase(0, 1);
#endif
    *path = rest;
    return true;
}

}  // namespace qts
