// Making movies and adding to them: new movies, tracks and media, samples
// appended to a media between BeginMediaEdits and EndMediaEdits, and media
// inserted into a track's time. The bytes of added samples are kept with the
// movie, after the bytes it was read from, so that every sample is read the
// same way wherever it came from.
#include <algorithm>
#include <cstring>

#include "components.h"
#include "memory.h"
#include "movies.h"
#include "operation.h"

namespace qts {
namespace {

constexpr TimeScale kNewMovieTimeScale = 600;
constexpr Fixed kNormalRate = 0x10000;
constexpr int16_t kFullVolume = 0x100;

// A movie's original bytes followed by the samples added since.
class GrowingSource : public ByteSource {
public:
    explicit GrowingSource(std::unique_ptr<ByteSource> base) : base_(std::move(base)), baseSize_(base_->Size()) {}
    uint64_t Size() const override { return baseSize_ + added_.size(); }
    bool Read(uint64_t offset, void* out, size_t count) const override {
        if (offset > Size() || count > Size() - offset) return false;
        auto* bytes = static_cast<uint8_t*>(out);
        if (offset < baseSize_) {
            size_t fromBase = static_cast<size_t>(std::min<uint64_t>(count, baseSize_ - offset));
            if (!base_->Read(offset, bytes, fromBase)) return false;
            bytes += fromBase, offset += fromBase, count -= fromBase;
        }
        if (count > 0) std::memcpy(bytes, added_.data() + (offset - baseSize_), count);
        return true;
    }
    uint64_t Append(const void* bytes, size_t count) {
        uint64_t at = Size();
        added_.insert(added_.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
        return at;
    }

private:
    std::unique_ptr<ByteSource> base_;
    uint64_t baseSize_;
    std::vector<uint8_t> added_;
};

GrowingSource& GrowingSourceOf(MovieRecord& movie) {
    if (auto* growing = dynamic_cast<GrowingSource*>(movie.source.get())) return *growing;
    movie.source = std::make_unique<GrowingSource>(std::move(movie.source));
    return static_cast<GrowingSource&>(*movie.source);
}

TimeValue MediaToMovieTime(int64_t value, TimeScale mediaScale, TimeScale movieScale) {
    return static_cast<TimeValue>(std::min<int64_t>(value * movieScale / mediaScale, INT32_MAX));
}

void UpdateMovieDuration(MovieRecord& movie) {
    TimeValue longest = 0;
    for (auto& track : movie.tracks) longest = std::max(longest, track->info->duration);
    movie.info.duration = longest;
}

Movie MakeMovie(int32_t flags) {
    MovieInfo info;
    info.timeScale = kNewMovieTimeScale;
    info.preferredRate = kNormalRate;
    info.preferredVolume = kFullVolume;
    return AdoptMovie(std::move(info), OwnedBytes({}), flags, DataRef{});
}

OSErr AddTrack(Movie theMovie, Fixed width, Fixed height, int16_t volume, Track* out) {
    *out = nullptr;
    MovieRecord* movie = FindMovie(theMovie);
    if (!movie) return invalidMovie;
    if (width < 0 || height < 0) return paramErr;
    int32_t id = 1;
    for (auto& track : movie->tracks) id = std::max(id, track->info->id + 1);
    TrackInfo& info = movie->info.tracks.emplace_back();
    info.id = id;
    info.flags = 0x000F;  // enabled, in the movie, its preview and its poster
    info.volume = volume;
    info.width = width;
    info.height = height;
    auto record = std::make_unique<TrackRecord>(TrackRecord{movie, &info, MediaRecord{nullptr, &info.media}, {}});
    record->media.track = record.get();
    record->media.exists = false;
    *out = record.get();
    movie->tracks.push_back(std::move(record));
    return noErr;
}

// The media's samples live in the movie itself: no other data reference is taken.
OSErr AddMedia(Track theTrack, OSType mediaType, TimeScale timeScale, Handle dataRef, Media* out) {
    *out = nullptr;
    TrackRecord* track = FindTrack(theTrack);
    if (!track) return invalidTrack;
    if (track->media.exists) return paramErr;  // a track has one media
    if (timeScale <= 0 || mediaType == 0 || dataRef) return paramErr;
    MediaInfo& media = *track->media.info;
    media.timeScale = timeScale;
    media.handlerType = mediaType;
    media.handlerManufacturer = kQuickTimeManufacturer;
    const char* name = mediaType == VideoMediaType   ? "Video Media Handler"
                       : mediaType == SoundMediaType ? "Sound Media Handler"
                                                     : "Media Handler";
    media.handlerName.assign(1, static_cast<uint8_t>(std::strlen(name)));
    media.handlerName.insert(media.handlerName.end(), name, name + std::strlen(name));
    track->media.exists = true;
    *out = &track->media;
    return noErr;
}

// The description as a movie file holds it. The size of one compressed
// image says nothing about the others, so a video description is kept
// without it and consecutive samples share one description.
std::vector<uint8_t> StoredDescription(SampleDescriptionHandle h, OSType mediaType) {
    std::vector<uint8_t> bytes(*h, *h + HandleBytes(h));
    if (mediaType == VideoMediaType && bytes.size() >= sizeof(ImageDescription))
        std::memset(bytes.data() + offsetof(ImageDescription, dataSize), 0, sizeof(int32_t));
    return SwapDescriptionOrder(std::move(bytes), mediaType);
}

OSErr CheckDescription(SampleDescriptionHandle h) {
    if (!IsLiveHandle(h)) return nilHandleErr;
    Size size = HandleBytes(h);
    if (size < static_cast<Size>(sizeof(SampleDescription))) return paramErr;
    int32_t descSize;
    std::memcpy(&descSize, *h, sizeof descSize);
    return descSize >= static_cast<int32_t>(sizeof(SampleDescription)) && descSize <= size ? OSErr{noErr}
                                                                                           : OSErr{paramErr};
}

uint32_t DescriptionIndexFor(MediaInfo& media, std::vector<uint8_t> stored, OSType format) {
    if (!media.descriptions.empty() && media.descriptions.back().bytes == stored)
        return static_cast<uint32_t>(media.descriptions.size());
    media.descriptions.push_back(SampleDescriptionEntry{format, std::move(stored)});
    return static_cast<uint32_t>(media.descriptions.size());
}

struct SampleAddition {
    Handle dataIn;
    int32_t inOffset;
    uint32_t size;
    TimeValue duration;
    SampleDescriptionHandle description;
    int32_t count;
    int16_t flags;
};

OSErr AddSamples(Media theMedia, const SampleAddition& add, TimeValue* sampleTime) {
    MediaRecord* media = FindMedia(theMedia);
    if (!media) return invalidMedia;
    if (!IsLiveHandle(add.dataIn)) return nilHandleErr;
    if (OSErr err = CheckDescription(add.description)) return err;
    Size held = HandleBytes(add.dataIn);
    if (add.inOffset < 0 || add.size == 0 || add.size > static_cast<uint32_t>(held - add.inOffset)) return paramErr;
    if (add.count < 1 || add.size % static_cast<uint32_t>(add.count) != 0 || add.duration < 1) return paramErr;
    MediaInfo& info = *media->info;
    int64_t end = int64_t{info.duration} + int64_t{add.duration} * add.count;
    if (end > INT32_MAX) return paramErr;
    if (info.descriptions.size() >= 64 &&
        info.descriptions.back().bytes != StoredDescription(add.description, info.handlerType))
        return paramErr;  // as many descriptions as a media keeps
    OSType format = reinterpret_cast<SampleDescription*>(*add.description)->dataFormat;
    uint32_t index = DescriptionIndexFor(info, StoredDescription(add.description, info.handlerType), format);
    uint64_t offset = GrowingSourceOf(*media->track->movie).Append(*add.dataIn + add.inOffset, add.size);
    uint32_t each = add.size / static_cast<uint32_t>(add.count);
    if (sampleTime) *sampleTime = info.duration;
    for (int32_t i = 0; i < add.count; ++i) {
        info.samples.push_back(SampleEntry{offset + uint64_t{each} * static_cast<uint32_t>(i), each, info.duration,
                                           add.duration, index, (add.flags & mediaSampleNotSync) == 0});
        info.duration += add.duration;
    }
    return noErr;
}

// Media goes in at the track's end, after an empty span when trackStart
// lies beyond it (-1: at the end); inserting inside the track's present
// time is not taken.
OSErr Insert(Track theTrack, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration, Fixed rate) {
    TrackRecord* track = FindTrack(theTrack);
    if (!track) return invalidTrack;
    if (!track->media.exists) return invalidMedia;
    const MediaInfo& media = *track->media.info;
    if (rate != kNormalRate || mediaTime < 0 || mediaDuration < 0 || mediaTime > media.duration ||
        mediaDuration > media.duration - mediaTime)
        return paramErr;
    TimeValue& duration = track->info->duration;
    if (trackStart == -1) trackStart = duration;
    if (trackStart < duration) return paramErr;
    TimeScale movieScale = track->movie->info.timeScale;
    TimeValue shown = MediaToMovieTime(mediaDuration, media.timeScale, movieScale);
    if (int64_t{trackStart} + shown > INT32_MAX) return paramErr;
    if (track->edits.empty() && duration > 0) track->edits.push_back(TrackEdit{duration, 0, kNormalRate});
    if (trackStart > duration) track->edits.push_back(TrackEdit{trackStart - duration, -1, kNormalRate});
    if (shown > 0) track->edits.push_back(TrackEdit{shown, mediaTime, rate});
    duration = trackStart + shown;
    UpdateMovieDuration(*track->movie);
    return noErr;
}

template <class Body>
OSErr WithMediaError(Body&& body) {
    OSErr err = body();
    SetMoviesError(err);
    return err;
}

}  // namespace
}  // namespace qts

using qts::ErrorFamily;

QT_API(Movie) NewMovie(int32_t flags) {
    return qts::Operation(ErrorFamily::kMovies, Movie{nullptr}, [&] {
        qts::SetMoviesError(noErr);
        return qts::MakeMovie(flags);
    });
}

QT_API(Track) NewMovieTrack(Movie theMovie, Fixed width, Fixed height, int16_t trackVolume) {
    return qts::Operation(ErrorFamily::kMovies, Track{nullptr}, [&] {
        Track track = nullptr;
        qts::WithMediaError([&] { return qts::AddTrack(theMovie, width, height, trackVolume, &track); });
        return track;
    });
}

QT_API(Media) NewTrackMedia(Track theTrack, OSType mediaType, TimeScale timeScale, Handle dataRef, OSType dataRefType) {
    (void)dataRefType;
    return qts::Operation(ErrorFamily::kMovies, Media{nullptr}, [&] {
        Media media = nullptr;
        qts::WithMediaError([&] { return qts::AddMedia(theTrack, mediaType, timeScale, dataRef, &media); });
        return media;
    });
}

QT_API(OSErr) BeginMediaEdits(Media theMedia) {
    return qts::Operation(ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        return qts::WithMediaError([&]() -> OSErr {
            MediaRecord* media = qts::FindMedia(theMedia);
            if (!media) return invalidMedia;
            media->editing = true;
            return noErr;
        });
    });
}

QT_API(OSErr) EndMediaEdits(Media theMedia) {
    return qts::Operation(ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        return qts::WithMediaError([&]() -> OSErr {
            MediaRecord* media = qts::FindMedia(theMedia);
            if (!media) return invalidMedia;
            media->editing = false;
            return noErr;
        });
    });
}

QT_API(OSErr)
AddMediaSample(Media theMedia, Handle dataIn, int32_t inOffset, uint32_t size, TimeValue durationPerSample,
               SampleDescriptionHandle sampleDescriptionH, int32_t numberOfSamples, int16_t sampleFlags,
               TimeValue* sampleTime) {
    return qts::Operation(ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        qts::SampleAddition add{dataIn,          inOffset,   size, durationPerSample, sampleDescriptionH,
                                numberOfSamples, sampleFlags};
        return qts::WithMediaError([&] { return qts::AddSamples(theMedia, add, sampleTime); });
    });
}

QT_API(OSErr)
InsertMediaIntoTrack(Track theTrack, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration,
                     Fixed mediaRate) {
    return qts::Operation(ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        return qts::WithMediaError(
            [&] { return qts::Insert(theTrack, trackStart, mediaTime, mediaDuration, mediaRate); });
    });
}
