// Reading a media's samples and their descriptions. Descriptions are handed
// out in the machine's byte order, as QuickTime keeps them in memory; the
// extensions after the fixed fields stay as the file holds them.
#include <algorithm>
#include <cstring>

#include "memory.h"
#include "movies.h"
#include "operation.h"

namespace qts {
namespace {

constexpr OSErr kTimeNotInMedia = -2032;
constexpr OSErr kMaxSizeToGrowTooSmall = -2027;

// The widths of the fixed fields of each kind of description, in order; 0
// marks a run of bytes copied as they are (a name).
struct FieldLayout {
    OSType mediaType;
    std::vector<int> widths;
};

const std::vector<int> kSampleDescriptionFields = {4, 4, 4, 2, 2};

const FieldLayout kLayouts[] = {
    {VideoMediaType, {4, 4, 4, 2, 2, 2, 2, 4, 4, 4, 2, 2, 4, 4, 4, 2, -32, 2, 2}},
    {SoundMediaType, {4, 4, 4, 2, 2, 2, 2, 4, 2, 2, 2, 2, 4}},
};

const std::vector<int>& FieldsFor(OSType mediaType) {
    for (const FieldLayout& layout : kLayouts)
        if (layout.mediaType == mediaType) return layout.widths;
    return kSampleDescriptionFields;
}

size_t LayoutSize(const std::vector<int>& widths) {
    size_t size = 0;
    for (int width : widths) size += static_cast<size_t>(width < 0 ? -width : width);
    return size;
}

// Big-endian fields to native ones; the fixed fields are converted only
// when the description holds all of them.
std::vector<uint8_t> NativeDescription(const SampleDescriptionEntry& entry, OSType mediaType) {
    std::vector<uint8_t> bytes = entry.bytes;
    const std::vector<int>* widths = &FieldsFor(mediaType);
    if (LayoutSize(*widths) > bytes.size()) widths = &kSampleDescriptionFields;
    size_t at = 0;
    for (int width : *widths) {
        if (width > 0)
            std::reverse(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + width);
        at += static_cast<size_t>(width < 0 ? -width : width);
    }
    return bytes;
}

}  // namespace

std::vector<uint8_t> SwapDescriptionOrder(std::vector<uint8_t> bytes, OSType mediaType) {
    return NativeDescription(SampleDescriptionEntry{0, std::move(bytes)}, mediaType);
}

namespace {

OSErr CopyDescription(const MediaRecord& media, int32_t index, SampleDescriptionHandle descH) {
    if (!IsLiveHandle(descH)) return nilHandleErr;
    if (index < 1 || index > static_cast<int32_t>(media.info->descriptions.size())) return invalidSampleDescIndex;
    std::vector<uint8_t> bytes =
        NativeDescription(media.info->descriptions[static_cast<size_t>(index - 1)], media.info->handlerType);
    if (OSErr err = ResizeHandle(descH, static_cast<Size>(bytes.size()))) return err;
    std::memcpy(*descH, bytes.data(), bytes.size());
    return noErr;
}

const SampleEntry* SampleAt(const MediaInfo& media, TimeValue time) {
    auto after = std::upper_bound(media.samples.begin(), media.samples.end(), time,
                                  [](TimeValue t, const SampleEntry& s) { return t < s.time; });
    if (after == media.samples.begin()) return nullptr;
    const SampleEntry& sample = *(after - 1);
    int64_t end = int64_t{sample.time} + std::max<TimeValue>(sample.duration, 1);
    return time < end ? &sample : nullptr;
}

struct SampleRequest {
    Handle dataOut;
    int32_t maxSizeToGrow;
    int32_t* size;
    TimeValue time;
    TimeValue* sampleTime;
    TimeValue* durationPerSample;
    SampleDescriptionHandle descH;
    int32_t* descIndex;
    int32_t* numberOfSamples;
    int16_t* sampleFlags;
};

OSErr ReadSample(const MediaRecord& media, const SampleRequest& request) {
    const SampleEntry* sample = SampleAt(*media.info, request.time);
    if (!sample) return kTimeNotInMedia;
    if (request.dataOut) {
        if (!IsLiveHandle(request.dataOut)) return nilHandleErr;
        if (request.maxSizeToGrow > 0 && sample->size > static_cast<uint32_t>(request.maxSizeToGrow))
            return kMaxSizeToGrowTooSmall;
        std::vector<uint8_t> bytes(sample->size);
        if (!media.track->movie->source->Read(sample->offset, bytes.data(), bytes.size())) return endOfDataReached;
        if (OSErr err = ResizeHandle(request.dataOut, static_cast<Size>(bytes.size()))) return err;
        if (!bytes.empty()) std::memcpy(*request.dataOut, bytes.data(), bytes.size());
    }
    if (request.descH) {
        if (OSErr err = CopyDescription(media, static_cast<int32_t>(sample->descriptionIndex), request.descH))
            return err;
    }
    if (request.size) *request.size = static_cast<int32_t>(sample->size);
    if (request.sampleTime) *request.sampleTime = sample->time;
    if (request.durationPerSample) *request.durationPerSample = sample->duration;
    if (request.descIndex) *request.descIndex = static_cast<int32_t>(sample->descriptionIndex);
    if (request.numberOfSamples) *request.numberOfSamples = 1;
    if (request.sampleFlags) *request.sampleFlags = sample->sync ? 0 : mediaSampleNotSync;
    return noErr;
}

}  // namespace
}  // namespace qts

using qts::ErrorFamily;

QT_API(void) GetMediaSampleDescription(Media theMedia, int32_t index, SampleDescriptionHandle descH) {
    qts::Operation(ErrorFamily::kMovies, 0, [&] {
        MediaRecord* media = qts::FindMedia(theMedia);
        qts::SetMoviesError(media ? qts::CopyDescription(*media, index, descH) : OSErr{invalidMedia});
        return 0;
    });
}

// One sample per call: the one that covers `time`.
QT_API(OSErr)
GetMediaSample(Media theMedia, Handle dataOut, int32_t maxSizeToGrow, int32_t* size, TimeValue time,
               TimeValue* sampleTime, TimeValue* durationPerSample, SampleDescriptionHandle sampleDescriptionH,
               int32_t* sampleDescriptionIndex, int32_t maxNumberOfSamples, int32_t* numberOfSamples,
               int16_t* sampleFlags) {
    (void)maxNumberOfSamples;
    return qts::Operation(ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        MediaRecord* media = qts::FindMedia(theMedia);
        qts::SampleRequest request{dataOut,
                                   maxSizeToGrow,
                                   size,
                                   time,
                                   sampleTime,
                                   durationPerSample,
                                   sampleDescriptionH,
                                   sampleDescriptionIndex,
                                   numberOfSamples,
                                   sampleFlags};
        OSErr err = media ? qts::ReadSample(*media, request) : OSErr{invalidMedia};
        qts::SetMoviesError(err);
        return err;
    });
}
