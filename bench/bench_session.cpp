#include "bench_session.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace kivobench {

namespace {

typedef HostString(KIVO_CALL* BuildString)(const void* bytes, int32_t length);
typedef HostString(KIVO_CALL* ConvertString)(HostString text, uint32_t encoding);
typedef HostObject(KIVO_CALL* NewInstance)(const char* className);
typedef HostObject(KIVO_CALL* ToMemoryBlock)(void* pointer);
typedef void(KIVO_CALL* LockObject)(HostObject object);

template <typename Entry>
Entry HostEntryAs(const char* name) {
    return reinterpret_cast<Entry>(HostEntry(name));
}

HostString KIVO_CALL CountedBuildString(const void* bytes, int32_t length) {
    ++Made().strings;
    return HostEntryAs<BuildString>("KIVOBuildString")(bytes, length);
}
HostString KIVO_CALL CountedConvertString(HostString text, uint32_t encoding) {
    ++Made().strings;
    return HostEntryAs<ConvertString>("KIVOConvertString")(text, encoding);
}
HostObject KIVO_CALL CountedNewInstance(const char* className) {
    ++Made().objects;
    return HostEntryAs<NewInstance>("PluginNewInstance")(className);
}
HostObject KIVO_CALL CountedToMemoryBlock(void* pointer) {
    ++Made().objects;
    return HostEntryAs<ToMemoryBlock>("PtrToMemoryBlock")(pointer);
}
void KIVO_CALL CountedLockObject(HostObject object) {
    ++Made().references;
    HostEntryAs<LockObject>("KIVOLockObject")(object);
}

struct CountedEntry {
    const char* name;
    void* address;
};
const CountedEntry kCountedEntries[] = {
    {"KIVOBuildString", reinterpret_cast<void*>(&CountedBuildString)},
    {"KIVOConvertString", reinterpret_cast<void*>(&CountedConvertString)},
    {"PluginNewInstance", reinterpret_cast<void*>(&CountedNewInstance)},
    {"PtrToMemoryBlock", reinterpret_cast<void*>(&CountedToMemoryBlock)},
    {"KIVOLockObject", reinterpret_cast<void*>(&CountedLockObject)},
};

// The host's own resolver, with the entries above answered by their counters.
void* KIVO_CALL CountingResolver(const char* name) {
    for (const CountedEntry& entry : kCountedEntries) {
        if (std::strcmp(entry.name, name) == 0) return HostEntry(name) != nullptr ? entry.address : nullptr;
    }
    return HostEntry(name);
}

void DisposeHostMovie(void* movie) { DisposeMovie(static_cast<Movie>(movie)); }

uint32_t BigEndianWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void PutBigEndianWord(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

HostMakes& Made() {
    static HostMakes made;
    return made;
}

PluginSession::PluginSession(const std::string& plugin) {
    simhost::ResetHost();
    QTSubstituteReset();
    simhost::SetMovieDisposer(&DisposeHostMovie);
    simhost::RegisterExecutableBitmaps();
    Made() = HostMakes();
    library_.Load(simhost::PluginLibrary::PathOf(plugin), &CountingResolver);
}

PluginSession::~PluginSession() {
    library_.Unload();
    QTSubstituteReset();
}

void* HostEntry(const char* name) { return simhost::Resolver()(name); }

void* ModuleMethodFunction(const std::string& declarationStart) {
    for (const simhost::Registration& registration : simhost::Registrations()) {
        if (registration.kind != simhost::RecordKind::ModuleMethod) continue;
        if (registration.name.rfind(declarationStart, 0) != 0) continue;
        return static_cast<const MethodDefinition*>(registration.record)->function;
    }
    return nullptr;
}

void* ClassMethodFunction(const std::string& className, const std::string& declarationStart) {
    const ClassDefinition* record = simhost::FindClass(className);
    if (record == nullptr) return nullptr;
    for (uint32_t i = 0; i < record->methodCount; ++i) {
        if (std::string(record->methods[i].declaration).rfind(declarationStart, 0) == 0) {
            return record->methods[i].function;
        }
    }
    return nullptr;
}

std::vector<uint8_t> MovieOfSize(size_t bytes) {
    std::ifstream file(std::string(KIVO_MOVIE_FIXTURES) + "/animation-rle-faststart.mov", std::ios::binary);
    std::vector<uint8_t> movie((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fixture ends with its media data; that atom grows to fill the size.
    size_t at = 0, mediaData = 0;
    while (at + 8 <= movie.size()) {
        uint32_t size = BigEndianWord(&movie[at]);
        if (std::memcmp(&movie[at + 4], "mdat", 4) == 0) mediaData = at;
        if (size < 8) break;
        at += size;
    }
    if (mediaData == 0 || bytes < movie.size()) return {};
    movie.resize(bytes, 0);
    PutBigEndianWord(&movie[mediaData], static_cast<uint32_t>(bytes - mediaData));
    return movie;
}

// A screen-like animation: banded background, a square that moves and a
// disc that grows, and a small block of noise, as a recorded demo would have.
void DrawFrame(int index, uint8_t* pixels, int32_t rowBytes) {
    uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(index + 1);
    int squareLeft = (index * 7) % (kFrameWidth - 120), squareTop = 60 + (index * 3) % 200;
    int discX = 420, discY = 300, radius = 20 + index % 80;
    for (int y = 0; y < kFrameHeight; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < kFrameWidth; ++x) {
            uint32_t rgb = 0x203040u + static_cast<uint32_t>((y / 24) * 0x080604);
            if (x >= squareLeft && x < squareLeft + 120 && y >= squareTop && y < squareTop + 120) rgb = 0xE04020;
            int dx = x - discX, dy = y - discY;
            if (dx * dx + dy * dy < radius * radius) rgb = 0x30C070;
            if (x >= 16 && x < 80 && y >= 16 && y < 80) {
                noise = noise * 1664525u + 1013904223u;
                rgb = noise >> 8;
            }
            uint8_t* pixel = row + 4 * x;
            pixel[0] = 0xFF;
            pixel[1] = static_cast<uint8_t>(rgb >> 16);
            pixel[2] = static_cast<uint8_t>(rgb >> 8);
            pixel[3] = static_cast<uint8_t>(rgb);
        }
    }
}

}  // namespace kivobench
