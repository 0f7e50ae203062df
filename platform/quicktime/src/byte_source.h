// Where a movie's bytes come from: memory the caller keeps in place, a copy
// owned with the movie, a live handle, or a file. Every read is checked
// against the source's current size.
#ifndef QTS_BYTE_SOURCE_H
#define QTS_BYTE_SOURCE_H

#include <stdint.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qt_api.h"

namespace qts {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // False, with nothing read, unless all of [offset, offset + count) exists.
    virtual bool Read(uint64_t offset, void* out, size_t count) const = 0;
};

std::unique_ptr<ByteSource> MemoryBytes(const void* data, size_t size);  // not owned
std::unique_ptr<ByteSource> OwnedBytes(std::vector<uint8_t> bytes);
std::unique_ptr<ByteSource> HandleBytesSource(Handle h);         // follows the handle as it changes
std::unique_ptr<ByteSource> FileBytes(const std::string& path);  // null when it does not open

}  // namespace qts

#endif
