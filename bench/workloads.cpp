#include "workloads.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "entry_loops.h"

namespace kivobench {

// ---- Binder and slot loops -----------------------------------------------------------------

namespace {

volatile int32_t g_entryCalls = 0;

void KIVO_CALL LockNothing(HostObject) { g_entryCalls = g_entryCalls + 1; }
void QT_CALL HLockNothing(Handle) { g_entryCalls = g_entryCalls + 1; }

void* KIVO_CALL LoopResolver(const char* name) {
    return std::string(name) == "KIVOLockObject" ? reinterpret_cast<void*>(&LockNothing) : nullptr;
}
void* QT_CALL LoopDispatcher(const char* name) {
    return std::string(name) == "HLock" ? reinterpret_cast<void*>(&HLockNothing) : nullptr;
}

char* g_loopPointer = nullptr;

}  // namespace

void PrepareEntryLoops() {
    KivoBenchUseResolver(&LoopResolver);
    KivoBenchUseLockEntry(&LockNothing);
    KivoBenchUseDispatcher(&LoopDispatcher);
    KivoBenchUseHLockEntry(&HLockNothing);
    KivoBenchLockThroughBinder(LoopObject(), 1);  // fills the slots
    KivoBenchHLockThroughSlot(LoopHandle(), 1);
}

HostObject LoopObject() { return reinterpret_cast<HostObject>(&g_loopPointer); }
char** LoopHandle() { return &g_loopPointer; }

// ---- Controller filters --------------------------------------------------------------------

namespace {

Movie OpenFixtureMovie(std::vector<uint8_t>& bytes) {
    bytes = MovieOfSize(64 * 1024);
    if (bytes.empty()) return nullptr;
    Handle reference = nullptr;
    PointerDataRefRecord record = {bytes.data(), static_cast<Size>(bytes.size())};
    if (PtrToHand(&record, &reference, sizeof record) != 0) return nullptr;
    Movie movie = nullptr;
    int16_t id = 0;
    OSErr made = NewMovieFromDataRef(&movie, newMovieActive, &id, reference, QT_FOUR_CHAR('p', 't', 'r', ' '));
    DisposeHandle(reference);
    return made == 0 ? movie : nullptr;
}

}  // namespace

AttachedFilter::AttachedFilter(const char* className) {
    const ClassDefinition* record = simhost::FindClass(className);
    typedef int32_t(KIVO_CALL * Attach)(HostObject, HostObject);
    Attach attach = reinterpret_cast<Attach>(ClassMethodFunction(className, "Attach("));
    getEventInstance_ = reinterpret_cast<decltype(getEventInstance_)>(HostEntry("GetEventInstance"));
    movie_ = OpenFixtureMovie(movieBytes_);
    std::string missing = qt_.Resolve();
    if (!missing.empty()) {
        pending_ = "QuickTime lacks " + missing;
        return;
    }
    if (record == nullptr || attach == nullptr || record->eventCount == 0 || movie_ == nullptr) {
        pending_ = std::string(className) + " or its movie is not there";
        return;
    }
    eventWord_ = record->events[0].hostWord;
    Rect box = {0, 0, 120, 160};
    filtered_ = qt_.NewMovieController(movie_, &box, 0);
    bare_ = qt_.NewMovieController(movie_, &box, 0);
    player_ = simhost::NewMoviePlayer(filtered_);
    instance_ = simhost::NewInstance(className);
    if (filtered_ == nullptr || bare_ == nullptr || instance_ == nullptr) {
        pending_ = "no movie controller in QuickTime";
        return;
    }
    int32_t attached = attach(instance_, player_);
    if (attached != 0) pending_ = std::string(className) + ".Attach answers " + std::to_string(attached);
}

AttachedFilter::~AttachedFilter() {
    simhost::Release(instance_);  // its destructor detaches the filter
    simhost::Release(player_);
    if (filtered_ != nullptr) qt_.DisposeMovieController(filtered_);
    if (bare_ != nullptr) qt_.DisposeMovieController(bare_);
    if (movie_ != nullptr) DisposeMovie(movie_);
}

// ---- Picture track -------------------------------------------------------------------------

namespace {

const Rect kFrame = {0, 0, kFrameHeight, kFrameWidth};

simhost::Pixels PictureOfFrame(bool plain) {
    simhost::Pixels pixels;
    pixels.width = kFrameWidth;
    pixels.height = kFrameHeight;
    pixels.argb.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    if (plain) {
        for (size_t i = 0; i < pixels.argb.size(); ++i) pixels.argb[i] = (i / kFrameWidth) < 240 ? 0xFF2040A0 : 0xFFE0E0E0;
        return pixels;
    }
    std::vector<uint8_t> bytes(pixels.argb.size() * 4);
    DrawFrame(0, bytes.data(), kFrameWidth * 4);
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        const uint8_t* p = &bytes[4 * i];
        pixels.argb[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    return pixels;
}

}  // namespace

PictureTrack::PictureTrack(bool plainPicture) {
    std::string missing = qt_.Resolve();
    addPicture_ = reinterpret_cast<decltype(addPicture_)>(ClassMethodFunction("QTPictureMovieTrackZVK", "AddPicture("));
    typedef uint8_t(KIVO_CALL * CreateTrack)(HostObject, HostObject, int32_t, int32_t);
    CreateTrack createTrack =
        reinterpret_cast<CreateTrack>(ClassMethodFunction("QTPictureMovieTrackZVK", "CreateTrack("));
    draw_ = reinterpret_cast<decltype(draw_)>(HostEntry("drawPicturePrimitive"));
    typedef void(KIVO_CALL * SetMovieMovie)(HostObject, void*);
    SetMovieMovie setMovieMovie = reinterpret_cast<SetMovieMovie>(HostEntry("KIVOSetMovieMovie"));
    if (!missing.empty() || addPicture_ == nullptr || createTrack == nullptr) {
        pending_ = missing.empty() ? "QTPictureMovieTrackZVK is not there" : "QuickTime lacks " + missing;
        return;
    }
    movie_ = qt_.NewMovie(newMovieActive);
    hostMovie_ = simhost::NewInstance("EditableMovie");
    setMovieMovie(hostMovie_, movie_);  // the host Movie now disposes of it
    picture_ = simhost::NewPicture(PictureOfFrame(plainPicture));
    instance_ = simhost::NewInstance("QTPictureMovieTrackZVK");
    if (movie_ == nullptr || instance_ == nullptr || !createTrack(instance_, hostMovie_, kFrameWidth, kFrameHeight)) {
        pending_ = "CreateTrack fails (Lasterror " + std::to_string(LastError()) + ")";
        return;
    }
    AddThroughPlugin();
    if (LastError() != 0) {
        pending_ = "AddPicture fails (Lasterror " + std::to_string(LastError()) + ")";
        return;
    }
    PrepareDirectTrack();
}

// What CreateTrack makes, made here for the direct calls.
void PictureTrack::PrepareDirectTrack() {
    Track track = qt_.NewMovieTrack(movie_, kFrameWidth << 16, kFrameHeight << 16, 0);
    media_ = track != nullptr ? qt_.NewTrackMedia(track, VideoMediaType, 600, nullptr, 0) : nullptr;
    int32_t size = 0;
    if (media_ == nullptr || qt_.BeginMediaEdits(media_) != 0 ||
        qt_.NewGWorld(&drawing_, 32, &kFrame, nullptr, nullptr, 0) != 0 ||
        qt_.NewGWorld(&compression_, 32, &kFrame, nullptr, nullptr, 0) != 0 ||
        (pixels_ = qt_.GetGWorldPixMap(compression_)) == nullptr || !qt_.LockPixels(pixels_) ||
        qt_.GetMaxCompressionSize(pixels_, &kFrame, 32, kCodecNormalQuality, kAnimationCodec, nullptr, &size) != 0 ||
        (data_ = NewHandle(size)) == nullptr || (description_ = NewHandle(4)) == nullptr) {
        pending_ = "the direct track cannot be prepared";
        return;
    }
    MoveHHi(data_);
    HLock(data_);
}

// The calls AddPicture makes, in its order, without the plug-in in between.
void PictureTrack::AddDirectly() {
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(drawing_, nullptr);
    HostRect rect = {0, 0, kFrameHeight, kFrameWidth};
    draw_(qt_.GetPortHDC(drawing_), picture_, &rect, 0);
    SetGWorld(compression_, nullptr);
    qt_.CopyBits(qt_.GetPortBitMapForCopyBits(drawing_), qt_.GetPortBitMapForCopyBits(compression_), &kFrame, &kFrame,
                 kDitherCopy, nullptr);
    if (qt_.CompressImage(pixels_, &kFrame, kCodecNormalQuality, kAnimationCodec, description_, *data_) == 0) {
        uint32_t size = static_cast<uint32_t>(reinterpret_cast<ImageDescription*>(*description_)->dataSize);
        qt_.AddMediaSample(media_, data_, 0, size, 600, description_, 1, 0, nullptr);
    }
    SetGWorld(port, device);
}

int32_t PictureTrack::LastError() const {
    return instance_ != nullptr ? simhost::GetProperty(instance_, "Lasterror").integer : -1;
}

PictureTrack::~PictureTrack() {
    if (data_ != nullptr) DisposeHandle(data_);
    if (description_ != nullptr) DisposeHandle(description_);
    if (pixels_ != nullptr) qt_.UnlockPixels(pixels_);
    if (drawing_ != nullptr) qt_.DisposeGWorld(drawing_);
    if (compression_ != nullptr) qt_.DisposeGWorld(compression_);
    if (media_ != nullptr) qt_.EndMediaEdits(media_);
    simhost::Release(instance_);
    simhost::Release(picture_);
    if (hostMovie_ != nullptr) {
        simhost::Release(hostMovie_);
    } else if (movie_ != nullptr) {
        DisposeMovie(movie_);
    }
}

// ---- Animation compressor ------------------------------------------------------------------

AnimationCompressor::AnimationCompressor() {
    std::string missing = qt_.ResolveCompression();
    if (!missing.empty()) {
        pending_ = "QuickTime lacks " + missing;
        return;
    }
    int32_t size = 0;
    if (qt_.NewGWorld(&world_, 32, &kFrame, nullptr, nullptr, 0) != 0 ||
        (pixels_ = qt_.GetGWorldPixMap(world_)) == nullptr || !qt_.LockPixels(pixels_) ||
        qt_.GetMaxCompressionSize(pixels_, &kFrame, 32, kCodecNormalQuality, kAnimationCodec, nullptr, &size) != 0 ||
        (data_ = NewHandle(size)) == nullptr || (description_ = NewHandle(4)) == nullptr) {
        pending_ = "no 32-bit world or Animation compressor";
        return;
    }
    HLock(data_);
}

AnimationCompressor::~AnimationCompressor() {
    if (data_ != nullptr) DisposeHandle(data_);
    if (description_ != nullptr) DisposeHandle(description_);
    if (pixels_ != nullptr) qt_.UnlockPixels(pixels_);
    if (world_ != nullptr) qt_.DisposeGWorld(world_);
}

void AnimationCompressor::DrawFrameIntoWorld(int index) {
    DrawFrame(index, reinterpret_cast<uint8_t*>(qt_.GetPixBaseAddr(pixels_)), qt_.GetPixRowBytes(pixels_) & 0x3FFF);
}

int32_t AnimationCompressor::Compress() {
    if (qt_.CompressImage(pixels_, &kFrame, kCodecNormalQuality, kAnimationCodec, description_, *data_) != 0) return -1;
    return reinterpret_cast<ImageDescription*>(*description_)->dataSize;
}

// ---- ffmpeg --------------------------------------------------------------------------------

std::string RawFramesFile() {
    std::string path = std::string(KIVO_BENCH_OUTPUT) + "/frames-640x480-argb.raw";
    const size_t frameBytes = static_cast<size_t>(kFrameWidth) * kFrameHeight * 4;
    std::ifstream existing(path, std::ios::binary | std::ios::ate);
    if (existing && static_cast<size_t>(existing.tellg()) == frameBytes * kFrameCount) return path;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::vector<uint8_t> frame(frameBytes);
    for (int i = 0; i < kFrameCount; ++i) {
        DrawFrame(i, frame.data(), kFrameWidth * 4);
        file.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    return path;
}

int64_t EncodeWithFfmpeg(const std::string& rawFrames) {
    std::string encoded = std::string(KIVO_BENCH_OUTPUT) + "/ffmpeg-qtrle.bin";
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt argb -s " +
                          std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight) +
                          " -r 30 -i pipe:0 -c:v qtrle -g 1 -f rawvideo '" + encoded + "' < '" + rawFrames + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream file(encoded, std::ios::binary | std::ios::ate);
    return file ? static_cast<int64_t>(file.tellg()) : -1;
}

}  // namespace kivobench
