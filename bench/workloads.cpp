/*
 * Prepares movies, controllers, picture tracks and compression buffers ahead of time, so that the
 * calls repeated afterwards find everything in place. The constructors work in stages and stop at
 * a stage that fails, leaving the reason in pending_ and later members null; the destructors
 * therefore test what they dispose of. Work done through the plug-in and the same work done
 * directly share a movie or a picture, which keeps the two comparable. CompressionWorld serves
 * both the direct picture track and the Animation compressor, and its Make has to succeed before
 * Compress, which dereferences the handles. The ffmpeg functions work apart from these, through
 * files and a shell command.
 */
#include "workloads.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "entry_loops.h"

namespace kivobench {

// ---- Entry loops ---------------------------------------------------------------------------

namespace {

// Volatile makes the load and the store happen on every call, so the compiler cannot drop or merge
// the increments.
volatile int32_t g_entryCalls = 0;

void KIVO_CALL LockNothing(HostObject) { g_entryCalls = g_entryCalls + 1; }

// Compares the text, not the pointer; name must not be null, since std::string cannot be built
// from null.
void* KIVO_CALL LoopResolver(const char* name) {
    return std::string(name) == "KIVOLockObject" ? reinterpret_cast<void*>(&LockNothing) : nullptr;
}

// Only the address of this pointer is used: LoopObject passes it off as a host object. That is
// enough because LockNothing ignores its argument.
char* g_loopPointer = nullptr;
Handle g_loopHandle = nullptr;

}  // namespace

// The order matters. The resolver is installed before the binder's first call, which needs it to
// fill the slot; the reset comes before NewHandle, so that the handle belongs to the QuickTime the
// loops use; and the dispatcher is installed before the call that binds its slot.
void PrepareEntryLoops() {
    KivoBenchUseResolver(&LoopResolver);
    KivoBenchUseLockEntry(&LockNothing);
    KivoBenchLockThroughBinder(LoopObject(), 1);  // fills the binder's slot
    QTSubstituteReset();
    g_loopHandle = NewHandle(4);
    KivoBenchUseClientDispatcher(reinterpret_cast<void*>(&theQuickTimeDispatcher));
    KivoBenchReachQuickTime();  // binds Movora's dispatcher slot
}

HostObject LoopObject() { return reinterpret_cast<HostObject>(&g_loopPointer); }
char** LoopHandle() { return g_loopHandle; }

// Tests the handle first, as PrepareEntryLoops stores it without a check. The same goes for
// KivoBenchReachQuickTime, whose answer is ignored there and read here.
std::string EntryLoopsFault() {
    if (g_loopHandle == nullptr) return "no handle from NewHandle";
    if (!KivoBenchReachQuickTime()) return "Movora does not reach QuickTime";
    if (QTSubstituteMisuseCount() != 0) return "QuickTime counted misuses";
    return "";
}

// ---- Controller filters --------------------------------------------------------------------

namespace {

// The movie goes on reading from bytes after this returns, so the caller must keep the vector
// alive and unresized until the movie is disposed of. AttachedFilter does so in movieBytes_.
Movie OpenFixtureMovie(std::vector<uint8_t>& bytes) {
    bytes = MovieOfSize(64 * 1024);
    if (bytes.empty()) return nullptr;
    Handle reference = nullptr;
    PointerDataRefRecord record = {bytes.data(), static_cast<Size>(bytes.size())};
    // QuickTime takes a data reference as a handle, so the record is copied into one. It holds the
    // address and length of the bytes, not the bytes themselves.
    if (PtrToHand(&record, &reference, sizeof record) != 0) return nullptr;
    Movie movie = nullptr;
    int16_t id = 0;
    OSErr made = NewMovieFromDataRef(&movie, newMovieActive, &id, reference, QT_FOUR_CHAR('p', 't', 'r', ' '));
    DisposeHandle(reference);
    return made == 0 ? movie : nullptr;
}

}  // namespace

// The class needs an Attach method and at least one event. These are tested before any controller
// is made, and pending_ names the class when one is lacking.
AttachedFilter::AttachedFilter(const char* className) {
    const ClassDefinition* record = simhost::FindClass(className);
    typedef int32_t(KIVO_CALL * Attach)(HostObject, HostObject);
    Attach attach = reinterpret_cast<Attach>(ClassMethodFunction(className, "Attach("));
    getEventInstance_ = reinterpret_cast<decltype(getEventInstance_)>(HostEntry("GetEventInstance"));
    movie_ = OpenFixtureMovie(movieBytes_);
    if (record == nullptr || attach == nullptr || record->eventCount == 0 || movie_ == nullptr) {
        pending_ = std::string(className) + " or its movie is not there";
        return;
    }
    eventWord_ = record->events[0].hostWord;
    Rect box = {0, 0, 120, 160};
    // Both controllers play the same movie in the same box, 160 wide and 120 high, since a Rect
    // lists top, left, bottom, right. Only filtered_ goes to the player that Attach receives.
    filtered_ = NewMovieController(movie_, &box, 0);
    bare_ = NewMovieController(movie_, &box, 0);
    player_ = simhost::NewMoviePlayer(filtered_);
    instance_ = simhost::NewInstance(className);
    if (filtered_ == nullptr || bare_ == nullptr || instance_ == nullptr) {
        pending_ = "no movie controller in QuickTime";
        return;
    }
    int32_t attached = attach(instance_, player_);
    if (attached != 0) pending_ = std::string(className) + ".Attach answers " + std::to_string(attached);
}

// Runs from user to used: the instance must detach while its controller still exists, and the
// controllers go before their movie. movieBytes_ is freed after this body, when the movie no
// longer reads it.
AttachedFilter::~AttachedFilter() {
    simhost::Release(instance_);  // its destructor detaches the filter
    simhost::Release(player_);
    if (filtered_ != nullptr) DisposeMovieController(filtered_);
    if (bare_ != nullptr) DisposeMovieController(bare_);
    if (movie_ != nullptr) DisposeMovie(movie_);
}

// ---- Picture track -------------------------------------------------------------------------

namespace {

const Rect kFrame = {0, 0, kFrameHeight, kFrameWidth};
// A pixel map's rowBytes carries flags in its top bits.
const int32_t kRowBytesMask = 0x3FFF;

// A world's own bit map, as CopyBits takes it: its port's.
const BitMap* PortBits(GWorldPtr world) { return &reinterpret_cast<const GrafPort*>(world)->portBits; }

simhost::Pixels PictureOfFrame(bool plain) {
    simhost::Pixels pixels;
    pixels.width = kFrameWidth;
    pixels.height = kFrameHeight;
    pixels.argb.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    if (plain) {
        // i / kFrameWidth is the row. At a width of 640, pixel 153599 ends row 239 in the dark
        // colour and pixel 153600 starts row 240 in the light one.
        for (size_t i = 0; i < pixels.argb.size(); ++i)
            pixels.argb[i] = (i / kFrameWidth) < 240 ? 0xFF2040A0 : 0xFFE0E0E0;
        return pixels;
    }
    std::vector<uint8_t> bytes(pixels.argb.size() * 4);
    DrawFrame(0, bytes.data(), kFrameWidth * 4);
    for (size_t i = 0; i < pixels.argb.size(); ++i) {
        // Built by shifts, so the result does not depend on the machine's byte order: bytes FF 20
        // 40 A0 become 0xFF2040A0.
        const uint8_t* p = &bytes[4 * i];
        pixels.argb[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    return pixels;
}

}  // namespace

PictureTrack::PictureTrack(bool plainPicture) {
    addPicture_ = reinterpret_cast<decltype(addPicture_)>(ClassMethodFunction("QTPictureMovieTrackZVK", "AddPicture("));
    typedef uint8_t(KIVO_CALL * CreateTrack)(HostObject, HostObject, int32_t, int32_t);
    CreateTrack createTrack =
        reinterpret_cast<CreateTrack>(ClassMethodFunction("QTPictureMovieTrackZVK", "CreateTrack("));
    draw_ = reinterpret_cast<decltype(draw_)>(HostEntry("drawPicturePrimitive"));
    typedef void(KIVO_CALL * SetMovieMovie)(HostObject, void*);
    SetMovieMovie setMovieMovie = reinterpret_cast<SetMovieMovie>(HostEntry("KIVOSetMovieMovie"));
    if (addPicture_ == nullptr || createTrack == nullptr) {
        pending_ = "QTPictureMovieTrackZVK is not there";
        return;
    }
    movie_ = NewMovie(newMovieActive);
    hostMovie_ = simhost::NewInstance("EditableMovie");
    // movie_ is only borrowed from here on: PrepareDirectTrack still adds a track to it, but the
    // destructor leaves its disposal to hostMovie_.
    setMovieMovie(hostMovie_, movie_);  // the host Movie now disposes of it
    picture_ = simhost::NewPicture(PictureOfFrame(plainPicture));
    instance_ = simhost::NewInstance("QTPictureMovieTrackZVK");
    if (movie_ == nullptr || instance_ == nullptr || !createTrack(instance_, hostMovie_, kFrameWidth, kFrameHeight)) {
        pending_ = "CreateTrack fails (Lasterror " + std::to_string(LastError()) + ")";
        return;
    }
    // One picture goes through the plug-in during setup, so an AddPicture that cannot work shows
    // up in pending_ and not in the repeated calls.
    AddThroughPlugin();
    if (LastError() != 0) {
        pending_ = "AddPicture fails (Lasterror " + std::to_string(LastError()) + ")";
        return;
    }
    PrepareDirectTrack();
}

// What CreateTrack makes, made here for the direct calls.
void PictureTrack::PrepareDirectTrack() {
    // Track sizes are 16.16 fixed-point numbers: 640 << 16 is 0x02800000. The media's time scale
    // of 600 makes each sample AddDirectly adds, 600 units long, last one second.
    Track track = NewMovieTrack(movie_, kFrameWidth << 16, kFrameHeight << 16, 0);
    media_ = track != nullptr ? NewTrackMedia(track, VideoMediaType, 600, nullptr, 0) : nullptr;
    if (media_ == nullptr || BeginMediaEdits(media_) != 0 ||
        NewGWorld(&drawing_, 32, &kFrame, nullptr, nullptr, 0) != 0 || !compression_.Make()) {
        pending_ = "the direct track cannot be prepared";
    }
}

// The calls AddPicture makes, in its order, without the plug-in in between.
void PictureTrack::AddDirectly() {
    // The current port is saved here and restored on the last line, which is reached even when
    // compression fails, because a failure only skips the sample.
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(drawing_, nullptr);
    HostRect rect = {0, 0, kFrameHeight, kFrameWidth};
    draw_(GetPortHDC(drawing_), picture_, &rect, 0);
    SetGWorld(compression_.world, nullptr);
    CopyBits(PortBits(drawing_), PortBits(compression_.world), &kFrame, &kFrame, ditherCopy, nullptr);
    // Compress writes through a bare pointer with no limit of its own, so the needed size is
    // checked against the buffer first. size stays -1 unless Compress ran.
    int32_t needed = 0, size = -1;
    if (GetMaxCompressionSize(compression_.pixels, &kFrame, (*compression_.pixels)->pixelSize, codecNormalQuality,
                              kAnimationCodecType, nullptr, &needed) == 0 &&
        needed <= GetHandleSize(compression_.data) && (size = compression_.Compress()) >= 0) {
        AddMediaSample(media_, compression_.data, 0, static_cast<uint32_t>(size), 600, compression_.description, 1, 0,
                       nullptr);
    }
    SetGWorld(port, device);
}

// Without an instance the answer is -1, so an instance that was never made cannot pass for one
// without errors.
int32_t PictureTrack::LastError() const {
    return instance_ != nullptr ? simhost::GetProperty(instance_, "Lasterror").integer : -1;
}

PictureTrack::~PictureTrack() {
    if (drawing_ != nullptr) DisposeGWorld(drawing_);
    // The media belongs to the movie, so its edits end before anything below can dispose of that
    // movie.
    if (media_ != nullptr) EndMediaEdits(media_);
    simhost::Release(instance_);
    simhost::Release(picture_);
    if (hostMovie_ != nullptr) {
        simhost::Release(hostMovie_);
    } else if (movie_ != nullptr) {
        DisposeMovie(movie_);
    }
}

// ---- Compression world and Animation compressor ------------------------------------------

bool CompressionWorld::Make() {
    // The chain stops at the first failure and leaves the earlier members set for the destructor.
    // The description may start at four bytes because CompressImage resizes it.
    int32_t size = 0;
    if (NewGWorld(&world, 32, &kFrame, nullptr, nullptr, 0) != 0 || (pixels = GetGWorldPixMap(world)) == nullptr ||
        !LockPixels(pixels) ||
        GetMaxCompressionSize(pixels, &kFrame, 32, codecNormalQuality, kAnimationCodecType, nullptr, &size) != 0 ||
        (data = NewHandle(size)) == nullptr || (description = NewHandle(4)) == nullptr) {
        return false;
    }
    // Moving the block to the top of the heap first keeps the locked block from splitting the free
    // space. The lock keeps *data valid while Compress hands it out as a plain pointer.
    MoveHHi(data);
    HLock(data);
    return true;
}

CompressionWorld::~CompressionWorld() {
    if (data != nullptr) DisposeHandle(data);
    if (description != nullptr) DisposeHandle(description);
    if (pixels != nullptr) UnlockPixels(pixels);
    if (world != nullptr) DisposeGWorld(world);
}

// dataSize is read through the handle again after the call, since resizing the description may
// have moved it.
int32_t CompressionWorld::Compress() {
    ImageDescriptionHandle image = reinterpret_cast<ImageDescriptionHandle>(description);
    if (CompressImage(pixels, &kFrame, codecNormalQuality, kAnimationCodecType, image, *data) != 0) return -1;
    return (*image)->dataSize;
}

AnimationCompressor::AnimationCompressor() {
    if (!world_.Make()) pending_ = "no 32-bit world or Animation compressor";
}

void AnimationCompressor::DrawFrameIntoWorld(int index) {
    // A row of 640 pixels takes 2560 bytes, 0x0A00. With the top bit set rowBytes would read
    // 0x8A00, and the mask brings it back to 2560.
    DrawFrame(index, reinterpret_cast<uint8_t*>(GetPixBaseAddr(world_.pixels)),
              (*world_.pixels)->rowBytes & kRowBytesMask);
}

// ---- ffmpeg --------------------------------------------------------------------------------

std::string RawFramesFile() {
    std::string path = std::string(KIVO_BENCH_OUTPUT) + "/frames-640x480-argb.raw";
    const size_t frameBytes = static_cast<size_t>(kFrameWidth) * kFrameHeight * 4;
    std::ifstream existing(path, std::ios::binary | std::ios::ate);
    // Reuse depends on the length alone: 640 * 480 * 4 * 300 is 368640000 bytes. The contents are
    // not compared, so a change to DrawFrame takes effect only once the old file is deleted.
    if (existing && static_cast<size_t>(existing.tellg()) == frameBytes * kFrameCount) return path;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::vector<uint8_t> frame(frameBytes);
    for (int i = 0; i < kFrameCount; ++i) {
        DrawFrame(i, frame.data(), kFrameWidth * 4);
        file.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    return path;
}

// The -y option replaces an earlier result, so the size is that of this run. Opening at the end
// makes tellg the file's length.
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
