#include "movie_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_order.h"

namespace qts {
namespace {

constexpr uint64_t kMaxMovieResourceSize = 16u << 20;
constexpr uint32_t kMaxSamplesPerTrack = 1u << 20;
constexpr uint32_t kMaxTracks = 256;
constexpr uint32_t kMaxDescriptions = 64;

constexpr OSType Type(const char (&t)[5]) { return QT_FOUR_CHAR(t[0], t[1], t[2], t[3]); }

// A bounds-checked cursor over bytes already in memory. Once a read fails
// the cursor stays failed, so that a whole parse can be checked at its end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t remaining() const { return ok_ ? size_ - at_ : 0; }
    const uint8_t* here() const { return data_ + at_; }

    uint8_t U8() { return Take(1) ? data_[at_ - 1] : 0; }
    uint16_t U16() { return Take(2) ? ReadBig16(data_ + at_ - 2) : 0; }
    uint32_t U32() { return Take(4) ? ReadBig32(data_ + at_ - 4) : 0; }
    uint64_t U64() { return Take(8) ? ReadBig64(data_ + at_ - 8) : 0; }
    void Skip(size_t n) { Take(n); }
    bool Fail() { return ok_ = false; }

private:
    bool Take(size_t n) {
        if (!ok_ || n > size_ - at_) return ok_ = false;
        at_ += n;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

struct Atom {
    OSType type;
    const uint8_t* body;
    size_t size;
};

// The child atoms of a container's body; false when they overrun it. An
// atom of size 0 extends to the end of its container.
bool ChildAtoms(const uint8_t* body, size_t size, std::vector<Atom>* atoms) {
    Reader reader(body, size);
    while (reader.remaining() >= 8) {
        const uint8_t* start = reader.here();
        uint64_t atomSize = reader.U32();
        OSType type = reader.U32();
        size_t header = 8;
        if (atomSize == 1) {
            atomSize = reader.U64();
            header = 16;
        } else if (atomSize == 0) {
            atomSize = reader.remaining() + header;
        }
        if (!reader.ok() || atomSize < header || atomSize - header > reader.remaining()) return false;
        atoms->push_back(Atom{type, start + header, static_cast<size_t>(atomSize - header)});
        reader.Skip(static_cast<size_t>(atomSize - header));
    }
    return reader.remaining() == 0 || reader.remaining() < 8;
}

const Atom* Find(const std::vector<Atom>& atoms, OSType type) {
    for (const Atom& atom : atoms)
        if (atom.type == type) return &atom;
    return nullptr;
}

bool ChildrenOf(const Atom* atom, std::vector<Atom>* children) {
    return atom && ChildAtoms(atom->body, atom->size, children);
}

TimeValue ClampTime(uint64_t value) { return static_cast<TimeValue>(std::min<uint64_t>(value, INT32_MAX)); }

bool ReadMovieHeader(const Atom& mvhd, MovieInfo* movie) {
    Reader r(mvhd.body, mvhd.size);
    uint8_t version = r.U8();
    r.Skip(3);
    if (version == 1) {
        r.Skip(16);
        movie->timeScale = static_cast<TimeScale>(r.U32());
        movie->duration = ClampTime(r.U64());
    } else {
        r.Skip(8);
        movie->timeScale = static_cast<TimeScale>(r.U32());
        movie->duration = ClampTime(r.U32());
    }
    movie->preferredRate = static_cast<Fixed>(r.U32());
    movie->preferredVolume = static_cast<int16_t>(r.U16());
    return r.ok() && movie->timeScale > 0;
}

bool ReadTrackHeader(const Atom& tkhd, TrackInfo* track) {
    Reader r(tkhd.body, tkhd.size);
    uint8_t version = r.U8();
    track->flags = uint32_t{r.U8()} << 16 | r.U16();
    r.Skip(version == 1 ? 16 : 8);
    track->id = static_cast<int32_t>(r.U32());
    r.Skip(4);
    track->duration = version == 1 ? ClampTime(r.U64()) : ClampTime(r.U32());
    r.Skip(8 + 2 + 2);  // reserved, layer, alternate group
    track->volume = static_cast<int16_t>(r.U16());
    r.Skip(2 + 36);  // reserved, matrix
    track->width = static_cast<Fixed>(r.U32());
    track->height = static_cast<Fixed>(r.U32());
    return r.ok();
}

bool ReadMediaHeader(const Atom& mdhd, MediaInfo* media) {
    Reader r(mdhd.body, mdhd.size);
    uint8_t version = r.U8();
    r.Skip(3 + (version == 1 ? 16 : 8));
    media->timeScale = static_cast<TimeScale>(r.U32());
    media->duration = version == 1 ? ClampTime(r.U64()) : ClampTime(r.U32());
    media->language = static_cast<int16_t>(r.U16());
    return r.ok() && media->timeScale > 0;
}

bool ReadHandler(const Atom& hdlr, MediaInfo* media) {
    Reader r(hdlr.body, hdlr.size);
    r.Skip(4 + 4);  // version and flags, component type
    media->handlerType = r.U32();
    media->handlerManufacturer = r.U32();
    r.Skip(8);
    if (!r.ok()) return false;
    // QuickTime files hold a length-prefixed name; MPEG-4 files a C string.
    size_t rest = r.remaining();
    const uint8_t* name = r.here();
    size_t length = rest > 0 && name[0] < rest ? name[0] : 0;
    media->handlerName.assign(1, static_cast<uint8_t>(length));
    media->handlerName.insert(media->handlerName.end(), name + 1, name + 1 + length);
    return true;
}

bool ReadSampleDescriptions(const Atom& stsd, MediaInfo* media) {
    Reader r(stsd.body, stsd.size);
    r.Skip(4);
    uint32_t count = r.U32();
    if (!r.ok() || count > kMaxDescriptions) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* start = r.here();
        uint32_t size = r.U32();
        OSType format = r.U32();
        if (!r.ok() || size < 16 || size - 8 > r.remaining()) return false;
        r.Skip(size - 8);
        media->descriptions.push_back(SampleDescriptionEntry{format, std::vector<uint8_t>(start, start + size)});
    }
    return r.ok();
}

struct SampleTables {
    std::vector<std::pair<uint32_t, uint32_t>> timeToSample;  // count, duration
    std::vector<std::array<uint32_t, 3>> sampleToChunk;       // first chunk, samples, description
    uint32_t constantSize = 0;
    std::vector<uint32_t> sizes;
    uint32_t sampleCount = 0;
    std::vector<uint64_t> chunkOffsets;
    bool allSync = true;
    std::vector<uint32_t> syncSamples;  // 1-based, ascending
};

// A table whose entry count must fit in what the atom holds.
bool ReadCount(Reader& r, size_t entrySize, uint32_t* count) {
    r.Skip(4);
    *count = r.U32();
    return r.ok() && *count <= r.remaining() / entrySize;
}

bool ReadTimeToSample(const Atom* atom, SampleTables* t) {
    if (!atom) return false;
    Reader r(atom->body, atom->size);
    uint32_t count;
    if (!ReadCount(r, 8, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t samples = r.U32();  // read in order: function arguments have none
        uint32_t duration = r.U32();
        t->timeToSample.emplace_back(samples, duration);
    }
    return r.ok();
}

bool ReadSampleToChunk(const Atom* atom, SampleTables* t) {
    if (!atom) return false;
    Reader r(atom->body, atom->size);
    uint32_t count;
    if (!ReadCount(r, 12, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::array<uint32_t, 3> entry{r.U32(), r.U32(), r.U32()};
        uint32_t previous = t->sampleToChunk.empty() ? 0 : t->sampleToChunk.back()[0];
        if (entry[0] <= previous) return false;
        t->sampleToChunk.push_back(entry);
    }
    return r.ok();
}

bool ReadSampleSizes(const Atom* atom, SampleTables* t) {
    if (!atom) return false;
    Reader r(atom->body, atom->size);
    r.Skip(4);
    t->constantSize = r.U32();
    t->sampleCount = r.U32();
    if (!r.ok() || t->sampleCount > kMaxSamplesPerTrack) return false;
    if (t->constantSize != 0) return true;
    if (t->sampleCount > r.remaining() / 4) return false;
    for (uint32_t i = 0; i < t->sampleCount; ++i) t->sizes.push_back(r.U32());
    return r.ok();
}

bool ReadChunkOffsets(const Atom* stco, const Atom* co64, SampleTables* t) {
    const Atom* atom = stco ? stco : co64;
    if (!atom) return false;
    Reader r(atom->body, atom->size);
    uint32_t count;
    if (!ReadCount(r, stco ? 4 : 8, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) t->chunkOffsets.push_back(stco ? r.U32() : r.U64());
    return r.ok();
}

bool ReadSyncSamples(const Atom* atom, SampleTables* t) {
    if (!atom) return true;  // no table: every sample is a sync sample
    Reader r(atom->body, atom->size);
    uint32_t count;
    if (!ReadCount(r, 4, &count)) return false;
    t->allSync = false;
    for (uint32_t i = 0; i < count; ++i) t->syncSamples.push_back(r.U32());
    std::sort(t->syncSamples.begin(), t->syncSamples.end());
    return r.ok();
}

// Lays the samples out chunk by chunk. Each sample must lie inside the
// source and name a description the media has.
bool ExpandSamples(const SampleTables& t, uint64_t sourceSize, MediaInfo* media) {
    if (t.sampleToChunk.empty() && t.sampleCount > 0) return false;
    media->samples.reserve(t.sampleCount);
    uint32_t sample = 0;
    size_t run = 0;
    for (size_t chunk = 0; chunk < t.chunkOffsets.size() && sample < t.sampleCount; ++chunk) {
        while (run + 1 < t.sampleToChunk.size() && t.sampleToChunk[run + 1][0] <= chunk + 1) ++run;
        if (t.sampleToChunk[run][0] > chunk + 1) return false;
        uint64_t offset = t.chunkOffsets[chunk];
        uint32_t description = t.sampleToChunk[run][2];
        if (description < 1 || description > media->descriptions.size()) return false;
        for (uint32_t i = 0; i < t.sampleToChunk[run][1] && sample < t.sampleCount; ++i, ++sample) {
            uint32_t size = t.constantSize ? t.constantSize : t.sizes[sample];
            if (offset > sourceSize || size > sourceSize - offset) return false;
            media->samples.push_back(SampleEntry{offset, size, 0, 0, description, t.allSync});
            offset += size;
        }
    }
    return sample == t.sampleCount;
}

void AssignTimes(const SampleTables& t, MediaInfo* media) {
    size_t entry = 0;
    uint32_t usedOfEntry = 0;
    int64_t time = 0;
    for (SampleEntry& sample : media->samples) {
        while (entry < t.timeToSample.size() && usedOfEntry >= t.timeToSample[entry].first) {
            ++entry;
            usedOfEntry = 0;
        }
        uint32_t duration = entry < t.timeToSample.size() ? t.timeToSample[entry].second : 0;
        ++usedOfEntry;
        sample.time = ClampTime(static_cast<uint64_t>(time));
        sample.duration = ClampTime(duration);
        time += duration;
    }
    for (uint32_t number : t.syncSamples)
        if (number >= 1 && number <= media->samples.size()) media->samples[number - 1].sync = true;
}

bool ReadSampleTable(const Atom* stbl, uint64_t sourceSize, MediaInfo* media) {
    std::vector<Atom> atoms;
    if (!ChildrenOf(stbl, &atoms)) return false;
    const Atom* stsd = Find(atoms, Type("stsd"));
    SampleTables t;
    if (!stsd || !ReadSampleDescriptions(*stsd, media) || !ReadTimeToSample(Find(atoms, Type("stts")), &t) ||
        !ReadSampleToChunk(Find(atoms, Type("stsc")), &t) || !ReadSampleSizes(Find(atoms, Type("stsz")), &t) ||
        !ReadChunkOffsets(Find(atoms, Type("stco")), Find(atoms, Type("co64")), &t) ||
        !ReadSyncSamples(Find(atoms, Type("stss")), &t))
        return false;
    if (!ExpandSamples(t, sourceSize, media)) return false;
    AssignTimes(t, media);
    return true;
}

bool ReadMedia(const Atom* mdia, uint64_t sourceSize, MediaInfo* media) {
    std::vector<Atom> atoms, minf;
    if (!ChildrenOf(mdia, &atoms)) return false;
    const Atom* mdhd = Find(atoms, Type("mdhd"));
    const Atom* hdlr = Find(atoms, Type("hdlr"));
    if (!mdhd || !hdlr || !ReadMediaHeader(*mdhd, media) || !ReadHandler(*hdlr, media)) return false;
    if (!ChildrenOf(Find(atoms, Type("minf")), &minf)) return false;
    return ReadSampleTable(Find(minf, Type("stbl")), sourceSize, media);
}

bool ReadTrack(const Atom& trak, uint64_t sourceSize, TrackInfo* track) {
    std::vector<Atom> atoms;
    if (!ChildAtoms(trak.body, trak.size, &atoms)) return false;
    const Atom* tkhd = Find(atoms, Type("tkhd"));
    return tkhd && ReadTrackHeader(*tkhd, track) && ReadMedia(Find(atoms, Type("mdia")), sourceSize, &track->media);
}

bool ReadMovieResource(const std::vector<uint8_t>& moov, uint64_t sourceSize, MovieInfo* movie) {
    std::vector<Atom> atoms;
    if (!ChildAtoms(moov.data(), moov.size(), &atoms)) return false;
    const Atom* mvhd = Find(atoms, Type("mvhd"));
    if (!mvhd || !ReadMovieHeader(*mvhd, movie)) return false;
    for (const Atom& atom : atoms) {
        if (atom.type != Type("trak")) continue;
        if (movie->tracks.size() >= kMaxTracks) return false;
        TrackInfo track;
        if (!ReadTrack(atom, sourceSize, &track)) return false;
        movie->tracks.push_back(std::move(track));
    }
    return true;
}

// Walks the top-level atoms from the source itself (the media data is not
// read) and answers the bytes of the first movie resource.
OSErr FindMovieResource(const ByteSource& source, std::vector<uint8_t>* moov) {
    uint64_t size = source.Size();
    uint64_t at = 0;
    while (size - at >= 8) {
        uint8_t header[16];
        if (!source.Read(at, header, 8)) return invalidMovie;
        uint64_t atomSize = ReadBig32(header);
        OSType type = ReadBig32(header + 4);
        uint64_t headerSize = 8;
        if (atomSize == 1) {
            if (!source.Read(at + 8, header + 8, 8)) return invalidMovie;
            atomSize = ReadBig64(header + 8);
            headerSize = 16;
        } else if (atomSize == 0) {
            atomSize = size - at;
        }
        if (atomSize < headerSize || atomSize > size - at)
            return static_cast<OSErr>(type == Type("moov") ? invalidMovie : noMovieFound);
        if (type == Type("moov")) {
            uint64_t bodySize = atomSize - headerSize;
            if (bodySize > kMaxMovieResourceSize) return invalidMovie;
            moov->resize(static_cast<size_t>(bodySize));
            return source.Read(at + headerSize, moov->data(), moov->size()) ? OSErr{noErr} : OSErr{invalidMovie};
        }
        at += atomSize;
    }
    return noMovieFound;
}

}  // namespace

OSErr ReadMovieFile(const ByteSource& source, MovieInfo* movie) {
    std::vector<uint8_t> moov;
    if (OSErr err = FindMovieResource(source, &moov)) return err;
    *movie = MovieInfo{};
    return ReadMovieResource(moov, source.Size(), movie) ? OSErr{noErr} : OSErr{invalidMovie};
}

}  // namespace qts
