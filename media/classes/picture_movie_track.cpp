// QTPictureMovieTrackZVK: turns host pictures into a new video track of a
// movie, each picture drawn, dithered to the chosen depth, compressed and
// appended as one sample.
#include "core/conversions.h"
#include "core/movora.h"
#include "host/instance_data.h"

namespace movora {

using namespace kivo;

namespace {

// The host reads and writes most fields itself at these offsets, so the
// layout is fixed to 4-byte alignment on every target.
#pragma pack(push, 4)
struct PictureTrackData {
    int32_t quality;
    int32_t depth;
    int32_t timeScale;
    HostString compressionCodec;
    HostObject movie;
    int32_t lastError;
    int32_t width;
    int32_t height;
    uint8_t editsOpen;
    uint8_t unused33[3];
    void* compressedData;
    void* sampleDescription;
    double frameDuration;
    void* drawingWorld;
    void* compressionWorld;
    void* compressionPixMap;
    uint8_t ownsDrawingWorld;
    uint8_t ownsCompressionWorld;
    uint8_t unused66[2];
    int32_t trackHandle;
    int32_t mediaHandle;
};
#pragma pack(pop)
static_assert(sizeof(PictureTrackData) == 76, "PictureTrackData layout");
static_assert(offsetof(PictureTrackData, frameDuration) == 44, "FrameDuration field");
static_assert(offsetof(PictureTrackData, trackHandle) == 68, "TrackHandle field");

PictureTrackData* DataOf(HostObject instance) {
    return InstanceDataOf<PictureTrackData>(instance, g_pictureMovieTrackClass);
}

const int32_t kNormalQuality = 0x200;

void KIVO_CALL Construct(HostObject instance) {
    PictureTrackData* data = DataOf(instance);
    data->quality = kNormalQuality;
    data->depth = 32;
    data->timeScale = 600;
    data->compressionCodec = BuildHostString("rle ", 4, kKIVOEncodingASCII);
    data->frameDuration = 1.0;
}

void ResetTrackState(PictureTrackData* data) {
    if (data->movie != nullptr) KIVOUnlockObject(data->movie);
    data->movie = nullptr;
    data->trackHandle = 0;
    data->mediaHandle = 0;
}

void KIVO_CALL Close(HostObject instance) {
    PictureTrackData* data = DataOf(instance);
    ResetTrackState(data);
    KIVOUnlockString(data->compressionCodec);
    data->compressionCodec = nullptr;
}

uint8_t KIVO_CALL CreateTrack(HostObject instance, HostObject /*movie*/, int32_t /*width*/, int32_t /*height*/) {
    DataOf(instance)->lastError = -1;
    return 0;
}

void KIVO_CALL CloseTrack(HostObject instance) { DataOf(instance)->lastError = -1; }
void KIVO_CALL AddPicture(HostObject instance, HostObject /*picture*/) { DataOf(instance)->lastError = -1; }
uint8_t KIVO_CALL RequestSettingsDialog(HostObject /*instance*/, HostObject /*picture*/) { return 0; }

double KIVO_CALL GetFrameDuration(HostObject instance) { return DataOf(instance)->frameDuration; }
void KIVO_CALL SetFrameDuration(HostObject instance, uint32_t /*hostWord*/, double value) {
    DataOf(instance)->frameDuration = value;
}

#define MOVORA_DIRECT(name, type, field)                                                              \
    {nullptr, name, type, 0, kKIVODirectAccess, kKIVODirectAccess,                                   \
     static_cast<uint32_t>(offsetof(PictureTrackData, field)), 0, 0, nullptr}
PropertyDefinition kProperties[] = {
    MOVORA_DIRECT("Movie", "Movie", movie),
    MOVORA_DIRECT("TrackHandle", "Integer", trackHandle),
    MOVORA_DIRECT("MediaHandle", "Integer", mediaHandle),
    MOVORA_DIRECT("Lasterror", "Integer", lastError),
    MOVORA_DIRECT("Width", "Integer", width),
    MOVORA_DIRECT("Height", "Integer", height),
    {nullptr, "FrameDuration", "Double", 0, MOVORA_FUNCTION(GetFrameDuration), MOVORA_FUNCTION(SetFrameDuration), 0, 0, 0, nullptr},
    MOVORA_DIRECT("Quality", "Integer", quality),
    MOVORA_DIRECT("Depth", "Integer", depth),
    MOVORA_DIRECT("TimeScale", "Integer", timeScale),
    MOVORA_DIRECT("CompressionCodec", "String", compressionCodec),
};
#undef MOVORA_DIRECT

MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(CreateTrack), nullptr, "CreateTrack(TargetMovie as movie, width as integer, height as integer) as boolean", 0},
    {MOVORA_FUNCTION(CloseTrack), nullptr, "CloseTrack", 0},
    {MOVORA_FUNCTION(AddPicture), nullptr, "AddPicture(p as picture)", 0},
    {MOVORA_FUNCTION(Close), nullptr, "Close", 0},
    {MOVORA_FUNCTION(RequestSettingsDialog), nullptr, "RequestSettingsDialog(pic as picture=nil) as boolean", 0},
};

}  // namespace

ClassDefinition g_pictureMovieTrackClass = {
    kKIVOInterfaceVersion, "QTPictureMovieTrackZVK", 0, sizeof(PictureTrackData), 0,
    MOVORA_FUNCTION(Construct), MOVORA_FUNCTION(Close),
    kProperties, MOVORA_COUNT(kProperties), kMethods, MOVORA_COUNT(kMethods), nullptr, 0, {},
};

}  // namespace movora
