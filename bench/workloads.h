// The work each benchmark measures, set up once and shared by the timing
// program (Google Benchmark) and the counting program (callgrind, live
// counts). Each workload that needs parts of the system still missing says
// which in pending(); it then does nothing.
#ifndef KIVO_BENCH_WORKLOADS_H
#define KIVO_BENCH_WORKLOADS_H

#include <string>

#include "bench_session.h"

namespace kivobench {

// The entry loops. The host entry does next to nothing, so that nothing
// hides the price of the binder. The QuickTime loops reach the substitute's
// own theQuickTimeDispatcher and its HLock on a live handle, in a QuickTime
// reset for them; both ways pay the same routing and the same HLock.
void PrepareEntryLoops();
HostObject LoopObject();
char** LoopHandle();
// Empty while every HLock of the loops found its handle live; else why not.
std::string EntryLoopsFault();

// A Movora filter instance ("MoviePlayerActionFilterZVK" or
// "QTStatusFilterZVK") attached to a player's controller, with no handler
// for its event, and a second controller that carries no filter.
class AttachedFilter {
public:
    explicit AttachedFilter(const char* className);
    ~AttachedFilter();
    AttachedFilter(const AttachedFilter&) = delete;
    AttachedFilter& operator=(const AttachedFilter&) = delete;
    const std::string& pending() const { return pending_; }

    void ActOnFilteredController(int16_t action) { MCDoAction(filtered_, action, nullptr); }
    void ActOnBareController(int16_t action) { MCDoAction(bare_, action, nullptr); }
    // The host's GetEventInstance for this instance and event, called directly.
    void* LookUpEventDirectly() { return getEventInstance_(instance_, eventWord_); }

private:
    std::string pending_;
    std::vector<uint8_t> movieBytes_;
    Movie movie_ = nullptr;
    MovieController filtered_ = nullptr, bare_ = nullptr;
    HostObject player_ = nullptr, instance_ = nullptr;
    void*(KIVO_CALL* getEventInstance_)(HostObject, uint32_t) = nullptr;
    uint32_t eventWord_ = 0;
};

// A 640x480 32-bit world with its pixels locked, a locked buffer as large as
// its compressed picture can be and a sample description handle, as
// CreateTrack makes them for AddPicture; what Make could not make is null.
struct CompressionWorld {
    CompressionWorld() = default;
    ~CompressionWorld();
    CompressionWorld(const CompressionWorld&) = delete;
    CompressionWorld& operator=(const CompressionWorld&) = delete;
    bool Make();
    // The world's picture through the Animation compressor: its size, or -1.
    int32_t Compress();

    GWorldPtr world = nullptr;
    PixMapHandle pixels = nullptr;
    Handle data = nullptr, description = nullptr;
};

// A QTPictureMovieTrackZVK recording 640x480 pictures into a new movie, and
// beside it a track fed by the same QuickTime calls made directly, through
// the substitute's client stubs.
class PictureTrack {
public:
    explicit PictureTrack(bool plainPicture = false);
    ~PictureTrack();
    PictureTrack(const PictureTrack&) = delete;
    PictureTrack& operator=(const PictureTrack&) = delete;
    const std::string& pending() const { return pending_; }

    void AddThroughPlugin() { addPicture_(instance_, picture_); }
    void AddDirectly();
    int32_t LastError() const;
    HostObject instance() const { return instance_; }

private:
    void PrepareDirectTrack();

    std::string pending_;
    HostObject picture_ = nullptr, instance_ = nullptr, hostMovie_ = nullptr;
    void(KIVO_CALL* addPicture_)(HostObject, HostObject) = nullptr;
    void(KIVO_CALL* draw_)(void*, HostObject, const HostRect*, uint32_t) = nullptr;
    Movie movie_ = nullptr;
    Media media_ = nullptr;
    GWorldPtr drawing_ = nullptr;
    CompressionWorld compression_;
};

// The substitute's Animation compressor over one 640x480 32-bit world.
class AnimationCompressor {
public:
    AnimationCompressor();
    AnimationCompressor(const AnimationCompressor&) = delete;
    AnimationCompressor& operator=(const AnimationCompressor&) = delete;
    const std::string& pending() const { return pending_; }

    void DrawFrameIntoWorld(int index);
    // The compressed size of the world's picture, or -1 when compression failed.
    int32_t Compress() { return world_.Compress(); }

private:
    std::string pending_;
    CompressionWorld world_;
};

// The 300 frames as raw ARGB, one after the other, in a file (made once).
std::string RawFramesFile();
// ffmpeg's qtrle encoder over that file fed on its standard input, every
// frame a key frame as every picture sample is here; the encoded size in
// bytes, or -1 when ffmpeg failed.
int64_t EncodeWithFfmpeg(const std::string& rawFrames);

}  // namespace kivobench

#endif
