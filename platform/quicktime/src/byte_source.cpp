#include "byte_source.h"

#include <cstring>

#include "memory.h"

namespace qts {
namespace {

bool InRange(uint64_t offset, size_t count, uint64_t size) { return offset <= size && count <= size - offset; }

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* out, size_t count) const override {
        if (!InRange(offset, count, size_)) return false;
        if (count) std::memcpy(out, data_ + offset, count);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

class OwnedSource : public ByteSource {
public:
    explicit OwnedSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, void* out, size_t count) const override {
        if (!InRange(offset, count, bytes_.size())) return false;
        if (count) std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// The handle may be resized or disposed of while a movie refers to it.
class HandleSource : public ByteSource {
public:
    explicit HandleSource(Handle h) : handle_(h) {}
    uint64_t Size() const override { return IsLiveHandle(handle_) ? static_cast<uint64_t>(HandleBytes(handle_)) : 0; }
    bool Read(uint64_t offset, void* out, size_t count) const override {
        if (!IsLiveHandle(handle_) || !InRange(offset, count, Size())) return false;
        if (count) std::memcpy(out, *handle_ + offset, count);
        return true;
    }

private:
    Handle handle_;
};

class FileSource : public ByteSource {
public:
    FileSource(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
    ~FileSource() override { std::fclose(file_); }
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* out, size_t count) const override {
        if (!InRange(offset, count, size_) || offset > INT32_MAX) return false;
        if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
        return std::fread(out, 1, count, file_) == count;
    }

private:
    std::FILE* file_;
    uint64_t size_;
};

}  // namespace

std::unique_ptr<ByteSource> MemoryBytes(const void* data, size_t size) {
    return std::make_unique<MemorySource>(data, size);
}

std::unique_ptr<ByteSource> OwnedBytes(std::vector<uint8_t> bytes) {
    return std::make_unique<OwnedSource>(std::move(bytes));
}

std::unique_ptr<ByteSource> HandleBytesSource(Handle h) { return std::make_unique<HandleSource>(h); }

std::unique_ptr<ByteSource> FileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<FileSource>(file, static_cast<uint64_t>(size));
}

}  // namespace qts
