// Data references: what a handle of type 'ptr ', 'hndl' or 'url ' names, and
// the extensions attached to it. The record comes first ('ptr ': the 8-byte
// PointerDataRefRecord; 'hndl': the 4-byte handle; 'url ': the URL and its
// NUL); when any extension is attached, the file name follows as a
// length-prefixed string (possibly empty), then each other extension as an
// atom of a big-endian size (counting its 8-byte header), a big-endian type
// and the extension's bytes.
#ifndef QTS_DATA_REFS_H
#define QTS_DATA_REFS_H

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "byte_source.h"
#include "qt_api.h"

namespace qts {

struct DataRef {
    OSType type = 0;
    std::vector<uint8_t> record;
    bool hasFileName = false;
    std::vector<uint8_t> fileName;  // the length-prefixed form, length byte first
    std::vector<std::pair<OSType, std::vector<uint8_t>>> extensions;

    std::vector<uint8_t> Serialize() const;
    void SetExtension(OSType extensionType, const uint8_t* bytes, size_t size);
    // The extension's bytes ('fnam': the length-prefixed name); false when absent.
    bool GetExtension(OSType extensionType, std::vector<uint8_t>* bytes) const;
};

bool IsKnownDataRefType(OSType type);
// False when the bytes are not a data reference of the type.
bool ParseDataRef(OSType type, const uint8_t* bytes, size_t size, DataRef* out);

// The bytes a data reference names.
OSErr OpenDataRefSource(const DataRef& ref, std::unique_ptr<ByteSource>* source);

// The local file a 'file:' URL names; false for any other URL.
bool FileUrlToPath(const std::string& url, std::string* path);

}  // namespace qts

#endif
