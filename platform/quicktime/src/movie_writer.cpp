/*
 * Builds a complete QuickTime movie file in memory from a movie record. WriteMovieFile first has
 * MediaData gather the samples of the tracks with media into one block and note where each lies.
 * MovieResource then turns the records and those placements into the 'moov' atom, with offsets
 * shifted by the block's position in the file. AtomWriter does the output, appending big-endian
 * fields to a vector and filling in each atom's size after its body. The placements run parallel
 * to movie.tracks, and the two must stay in step.
 */
#include "movie_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "byte_order.h"

namespace qts {
namespace {

// Takes exactly four letters: the array of 5 counts the closing NUL, so a literal of another
// length does not compile.
constexpr OSType Type(const char (&t)[5]) { return QT_FOUR_CHAR(t[0], t[1], t[2], t[3]); }

constexpr uint32_t kQuickTimeBrand = QT_FOUR_CHAR('q', 't', ' ', ' ');
constexpr uint32_t kBrandVersion = 0x20050300;
constexpr Fixed kUnity = 0x10000;
// The identity transform. The first two diagonal entries are 1.0 in 16.16 fixed point; the last is
// 1.0 in 2.30, hence 0x40000000.
constexpr uint32_t kMatrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};

class AtomWriter {
public:
    explicit AtomWriter(std::vector<uint8_t>* out) : out_(out) {}
    void U8(uint8_t v) { out_->push_back(v); }
    // High byte first, whatever the host's byte order: U16(0x1234) appends 0x12, then 0x34.
    void U16(uint16_t v) { U8(static_cast<uint8_t>(v >> 8)), U8(static_cast<uint8_t>(v)); }
    void U32(uint32_t v) { U16(static_cast<uint16_t>(v >> 16)), U16(static_cast<uint16_t>(v)); }
    void Zeros(size_t n) { out_->insert(out_->end(), n, 0); }
    void Bytes(const std::vector<uint8_t>& bytes) { out_->insert(out_->end(), bytes.begin(), bytes.end()); }
    void Matrix() {
        for (uint32_t v : kMatrix) U32(v);
    }
    // An atom whose size is known once its body is written.
    void Atom(OSType type, const std::function<void()>& body) {
        // The start is kept as an offset, since a pointer would dangle when the body makes the
        // vector grow. The size covers the 8-byte header: a 4-byte body gives 12. Nesting works
        // because an inner atom is complete before the outer size is taken.
        size_t start = out_->size();
        U32(0);
        U32(type);
        body();
        WriteBig32(out_->data() + start, static_cast<uint32_t>(out_->size() - start));
    }
    // Version and flags.
    void Full(uint8_t version, uint32_t flags) { U32((uint32_t{version} << 24) | (flags & 0xFFFFFF)); }

private:
    std::vector<uint8_t>* out_;
};

// Where each track's samples lie in the media data, from its first byte.
struct TrackPlacement {
    // One offset for each sample, in sample order; empty for a track without media.
    std::vector<uint64_t> offsets;
};

TimeValue TrackDuration(const TrackRecord& track) { return track.info->duration; }

// A track without edits of its own gets one that plays it from media time 0 at normal rate for its
// whole duration. With a duration of 0 the list is empty, and WriteEdits then writes no atom.
std::vector<TrackEdit> EditsOf(const TrackRecord& track) {
    if (!track.edits.empty()) return track.edits;
    if (TrackDuration(track) == 0) return {};
    return {TrackEdit{TrackDuration(track), 0, kUnity}};
}

void WriteMovieHeader(AtomWriter& w, const MovieRecord& movie) {
    w.Atom(Type("mvhd"), [&] {
        w.Full(0, 0);
        w.U32(0), w.U32(0);  // creation, modification
        w.U32(static_cast<uint32_t>(movie.info.timeScale));
        w.U32(static_cast<uint32_t>(movie.info.duration));
        w.U32(static_cast<uint32_t>(movie.info.preferredRate ? movie.info.preferredRate : kUnity));
        w.U16(static_cast<uint16_t>(movie.info.preferredVolume));
        w.Zeros(10);
        w.Matrix();
        w.Zeros(6 * 4);  // preview, poster, selection and current times
        // The next track ID is one above the highest in use: IDs 1 and 4 give 5, no tracks give 1.
        // Tracks without media count too, although they are not written.
        int32_t next = 1;
        for (auto& track : movie.tracks) next = std::max(next, track->info->id + 1);
        w.U32(static_cast<uint32_t>(next));
    });
}

void WriteTrackHeader(AtomWriter& w, const TrackRecord& track) {
    w.Atom(Type("tkhd"), [&] {
        w.Full(0, track.info->flags ? track.info->flags : 0x000F);
        w.U32(0), w.U32(0);
        w.U32(static_cast<uint32_t>(track.info->id));
        w.U32(0);
        w.U32(static_cast<uint32_t>(TrackDuration(track)));
        w.Zeros(8);
        w.U16(0), w.U16(0);  // layer, alternate group
        w.U16(static_cast<uint16_t>(track.info->volume));
        w.U16(0);
        w.Matrix();
        w.U32(static_cast<uint32_t>(track.info->width));
        w.U32(static_cast<uint32_t>(track.info->height));
    });
}

void WriteEdits(AtomWriter& w, const TrackRecord& track) {
    std::vector<TrackEdit> edits = EditsOf(track);
    if (edits.empty()) return;
    w.Atom(Type("edts"), [&] {
        w.Atom(Type("elst"), [&] {
            w.Full(0, 0);
            w.U32(static_cast<uint32_t>(edits.size()));
            for (const TrackEdit& edit : edits) {
                w.U32(static_cast<uint32_t>(edit.trackDuration));
                w.U32(static_cast<uint32_t>(edit.mediaTime));
                w.U32(static_cast<uint32_t>(edit.rate));
            }
        });
    });
}

void WriteHandler(AtomWriter& w, OSType componentType, OSType subType, OSType manufacturer,
                  const std::vector<uint8_t>& pascalName) {
    w.Atom(Type("hdlr"), [&] {
        w.Full(0, 0);
        w.U32(componentType);
        w.U32(subType);
        w.U32(manufacturer);
        w.U32(0), w.U32(0);  // flags, flags mask
        // The name carries its own length byte, so an empty vector still needs a 0 to stand for an
        // empty name.
        if (pascalName.empty())
            w.U8(0);
        else
            w.Bytes(pascalName);
    });
}

void WriteMediaInformationHeader(AtomWriter& w, OSType mediaType) {
    if (mediaType == VideoMediaType) {
        w.Atom(Type("vmhd"), [&] {
            w.Full(0, 1);
            w.U16(ditherCopy);  // graphics mode
            w.U16(0x8000), w.U16(0x8000), w.U16(0x8000);
        });
    } else if (mediaType == SoundMediaType) {
        w.Atom(Type("smhd"), [&] {
            w.Full(0, 0);
            w.U16(0), w.U16(0);
        });
    } else {
        w.Atom(Type("gmhd"), [&] {
            w.Atom(Type("gmin"), [&] {
                w.Full(0, 0);
                w.U16(ditherCopy);
                w.U16(0x8000), w.U16(0x8000), w.U16(0x8000);
                w.U16(0), w.U16(0);
            });
        });
    }
}

// The samples' data is in this same file.
void WriteDataInformation(AtomWriter& w) {
    // 12 is the length of the text that follows and must change with it.
    const std::vector<uint8_t> name = {12, 'D', 'a', 't', 'a', ' ', 'H', 'a', 'n', 'd', 'l', 'e', 'r'};
    WriteHandler(w, Type("dhlr"), Type("alis"), Type("appl"), name);
    w.Atom(Type("dinf"), [&] {
        w.Atom(Type("dref"), [&] {
            w.Full(0, 0);
            w.U32(1);
            // Flag 1 marks the reference as pointing to this same file, so the atom carries no
            // alias data and is 12 bytes long.
            w.Atom(Type("alis"), [&] { w.Full(0, 1); });
        });
    });
}

void WriteSampleTable(AtomWriter& w, const MediaInfo& media, const TrackPlacement& placement, uint64_t base) {
    w.Atom(Type("stbl"), [&] {
        w.Atom(Type("stsd"), [&] {
            w.Full(0, 0);
            w.U32(static_cast<uint32_t>(media.descriptions.size()));
            for (const SampleDescriptionEntry& entry : media.descriptions) w.Bytes(entry.bytes);
        });
        // Consecutive samples of equal duration share one entry: durations 100, 100, 100, 50
        // become (3, 100) and (1, 50). Only neighbours are merged, since the table follows sample
        // order.
        std::vector<std::pair<uint32_t, uint32_t>> runs;  // count, duration
        for (const SampleEntry& s : media.samples) {
            if (!runs.empty() && runs.back().second == static_cast<uint32_t>(s.duration))
                ++runs.back().first;
            else
                runs.emplace_back(1, static_cast<uint32_t>(s.duration));
        }
        w.Atom(Type("stts"), [&] {
            w.Full(0, 0);
            w.U32(static_cast<uint32_t>(runs.size()));
            for (auto& run : runs) w.U32(run.first), w.U32(run.second);
        });
        // Without a sync table readers take each sample as a sync sample, so the table is left out
        // when that holds, and also when there are no samples.
        bool allSync =
            std::all_of(media.samples.begin(), media.samples.end(), [](const SampleEntry& s) { return s.sync; });
        if (!allSync) {
            w.Atom(Type("stss"), [&] {
                w.Full(0, 0);
                w.U32(static_cast<uint32_t>(std::count_if(media.samples.begin(), media.samples.end(),
                                                          [](const SampleEntry& s) { return s.sync; })));
                for (size_t i = 0; i < media.samples.size(); ++i)
                    if (media.samples[i].sync) w.U32(static_cast<uint32_t>(i + 1));
            });
        }
        // One sample a chunk: a new entry wherever the description changes.
        w.Atom(Type("stsc"), [&] {
            // The chunk number is also the sample number, from 1. Descriptions 1, 1, 2 give the
            // entries (1, 1) and (3, 2); each is written with its count of 1 sample a chunk in
            // between.
            std::vector<std::pair<uint32_t, uint32_t>> entries;  // first chunk, description
            for (size_t i = 0; i < media.samples.size(); ++i)
                if (entries.empty() || entries.back().second != media.samples[i].descriptionIndex)
                    entries.emplace_back(static_cast<uint32_t>(i + 1), media.samples[i].descriptionIndex);
            w.Full(0, 0);
            w.U32(static_cast<uint32_t>(entries.size()));
            for (auto& e : entries) w.U32(e.first), w.U32(1), w.U32(e.second);
        });
        w.Atom(Type("stsz"), [&] {
            w.Full(0, 0);
            // A common size of 0 says that the sizes follow one by one.
            w.U32(0);
            w.U32(static_cast<uint32_t>(media.samples.size()));
            for (const SampleEntry& s : media.samples) w.U32(s.size);
        });
        w.Atom(Type("stco"), [&] {
            w.Full(0, 0);
            w.U32(static_cast<uint32_t>(placement.offsets.size()));
            // With one sample a chunk the sample offsets serve as chunk offsets, counted from the
            // start of the file: for base 28, samples of 10 and 6 bytes lie at 28 and 38.
            for (uint64_t offset : placement.offsets) w.U32(static_cast<uint32_t>(base + offset));
        });
    });
}

// The caller must have checked HasMedia, as the media info is dereferenced at once.
void WriteTrack(AtomWriter& w, const TrackRecord& track, const TrackPlacement& placement, uint64_t base) {
    const MediaInfo& media = *track.media.info;
    w.Atom(Type("trak"), [&] {
        WriteTrackHeader(w, track);
        WriteEdits(w, track);
        w.Atom(Type("mdia"), [&] {
            w.Atom(Type("mdhd"), [&] {
                w.Full(0, 0);
                w.U32(0), w.U32(0);
                w.U32(static_cast<uint32_t>(media.timeScale));
                w.U32(static_cast<uint32_t>(media.duration));
                w.U16(static_cast<uint16_t>(media.language));
                w.U16(0);  // quality
            });
            WriteHandler(w, Type("mhlr"), media.handlerType, media.handlerManufacturer, media.handlerName);
            w.Atom(Type("minf"), [&] {
                WriteMediaInformationHeader(w, media.handlerType);
                WriteDataInformation(w);
                WriteSampleTable(w, media, placement, base);
            });
        });
    });
}

bool HasMedia(const TrackRecord& track) { return track.media.exists && track.media.info->timeScale > 0; }

// base is the file position of the first sample byte. It alters the values in the chunk offset
// tables but not their width, so the resource has the same length for any base; WriteMovieFile
// relies on this.
std::vector<uint8_t> MovieResource(const MovieRecord& movie, const std::vector<TrackPlacement>& placements,
                                   uint64_t base) {
    std::vector<uint8_t> out;
    AtomWriter w(&out);
    w.Atom(Type("moov"), [&] {
        WriteMovieHeader(w, movie);
        for (size_t i = 0; i < movie.tracks.size(); ++i)
            if (HasMedia(*movie.tracks[i])) WriteTrack(w, *movie.tracks[i], placements[i], base);
    });
    return out;
}

// The media data's body: every track's samples in turn.
bool MediaData(const MovieRecord& movie, std::vector<uint8_t>* data, std::vector<TrackPlacement>* placements) {
    for (auto& track : movie.tracks) {
        TrackPlacement placement;
        if (HasMedia(*track)) {
            for (const SampleEntry& sample : track->media.info->samples) {
                // Noted before the resize, so it is the start of this sample. A zero-length sample
                // gets an offset but no read.
                placement.offsets.push_back(data->size());
                size_t at = data->size();
                data->resize(at + sample.size);
                if (sample.size > 0 && !movie.source->Read(sample.offset, data->data() + at, sample.size)) return false;
            }
        }
        // Pushed for a track without media as well, to keep the indexes the same as those of
        // movie.tracks.
        placements->push_back(std::move(placement));
    }
    return true;
}

}  // namespace

// The samples are gathered before the output is cleared, so a failed read leaves *file as it was.
bool WriteMovieFile(const MovieRecord& movie, const MovieFileLayout& layout, std::vector<uint8_t>* file) {
    std::vector<uint8_t> samples;
    std::vector<TrackPlacement> placements;
    if (!MediaData(movie, &samples, &placements)) return false;
    file->clear();
    AtomWriter w(file);
    w.Atom(Type("ftyp"), [&] {
        w.U32(kQuickTimeBrand);
        w.U32(kBrandVersion);
        w.U32(kQuickTimeBrand);
    });
    const uint64_t kMediaDataHeader = 8;
    if (layout.movieResourceFirst) {
        // The chunk offsets depend on the size of the resource that holds them, so it is built
        // twice: with base 0 for its size, then with the real base. 'ftyp' takes 20 bytes, so a
        // resource of 1000 bytes gives 20 + 1000 + 8 = 1028.
        size_t moovSize = MovieResource(movie, placements, 0).size();
        std::vector<uint8_t> moov = MovieResource(movie, placements, file->size() + moovSize + kMediaDataHeader);
        w.Bytes(moov);
        w.Atom(Type("mdat"), [&] { w.Bytes(samples); });
    } else {
        // Taken before 'mdat' is appended: 20 bytes of 'ftyp' and the 8-byte header make 28.
        uint64_t base = file->size() + kMediaDataHeader;
        w.Atom(Type("mdat"), [&] { w.Bytes(samples); });
        w.Bytes(MovieResource(movie, placements, base));
    }
    return true;
}

}  // namespace qts
