// QTPictureMovieTrackZVK: host pictures turned into a video track, one
// compressed sample each.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "picture_track_support.h"

namespace kivotest {
namespace {

using simhost::Value;

// Drives one QTPictureMovieTrackZVK instance through its life: settings, CreateTrack, AddPicture
// for each sample, CloseTrack and Close. The base class holds that instance and an editable target
// movie, and its helpers read results through the instance's properties, above all Lasterror,
// which later calls overwrite and which therefore has to be read right after the call in question.
// TrackHandle and MediaHandle lead from the instance to the QuickTime objects, where samples,
// durations and descriptions are checked. Failure tests arm one QuickTime operation at a time and
// then compare the substitute's live counts.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class PictureTrack : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
        track_ = simhost::NewInstance("QTPictureMovieTrackZVK");
        // A failure here skips the test body but not TearDown, which then runs with movie_ still
        // null.
        ASSERT_NE(track_, nullptr);
        movie_ = NewEditableMovie();
    }
    void TearDown() override {
        // The instance goes first because it may still hold a reference to the movie; both go
        // before the base class tears down.
        simhost::Release(track_);
        simhost::Release(movie_);
        MediaTest::TearDown();
    }

    bool CreateTrack(int32_t width, int32_t height, HostObject movie) {
        return simhost::CallMethod(track_, "CreateTrack", {Value::Obj(movie), Value::Int(width), Value::Int(height)})
            .boolean;
    }
    bool CreateTrack(int32_t width, int32_t height) { return CreateTrack(width, height, movie_); }
    void AddPicture(HostObject picture) { simhost::CallMethod(track_, "AddPicture", {Value::Obj(picture)}); }
    void CloseTrack() { simhost::CallMethod(track_, "CloseTrack"); }
    int32_t Integer(const char* name) { return simhost::GetProperty(track_, name).integer; }
    void SetInteger(const char* name, int32_t v) { simhost::SetProperty(track_, name, Value::Int(v)); }
    void SetCodec(const std::string& code) {
        HeldString text(code);
        simhost::SetProperty(track_, "CompressionCodec", Value::Str(text));
    }
    // Nil is shown as "(nil)" so that it differs from an empty code and from one of four spaces.
    std::string Codec() {
        HeldString text(simhost::GetProperty(track_, "CompressionCodec").string);  // the host hands out a reference
        return text.get() ? simhost::TextOf(text) : "(nil)";
    }
    Movie QuickTimeMovie() const { return static_cast<Movie>(simhost::QuickTimeMovieOf(movie_)); }
    // Reads the property anew at each call, so after a second CreateTrack it gives the new media.
    // A test that needs the older one has to keep it beforehand. The handle travels as a 32-bit
    // integer.
    Media TrackMedia() { return reinterpret_cast<Media>(Integer("MediaHandle")); }
    int32_t SampleCount() { return GetMediaSampleCount(TrackMedia()); }
    // The width and height of the n-th sample (1-based), as its description tells.
    std::pair<int, int> SampleSize(int n) {
        // An empty handle is enough, since QuickTime resizes it to the description. The sizes are
        // copied out before the handle is disposed of.
        Handle description = NewHandle(0);
        GetMediaSampleDescription(TrackMedia(), n, description);
        auto* image = reinterpret_cast<ImageDescription*>(*description);
        std::pair<int, int> size{image->width, image->height};
        DisposeHandle(description);
        return size;
    }

    HostObject track_ = nullptr;
    HostObject movie_ = nullptr;
};

TEST_F(PictureTrack, ANewInstanceHoldsTheDefaults) {
    EXPECT_EQ(Integer("Quality"), 512);
    EXPECT_EQ(Integer("Depth"), 32);
    EXPECT_EQ(Integer("TimeScale"), 600);
    EXPECT_EQ(Codec(), "rle ");
    EXPECT_EQ(simhost::GetProperty(track_, "FrameDuration").real, 1.0);
    // These start at zero, so a handle that is not zero later shows that CreateTrack got as far as
    // making a track.
    for (const char* zero : {"Lasterror", "Width", "Height", "TrackHandle", "MediaHandle"})
        EXPECT_EQ(Integer(zero), 0) << zero;
    EXPECT_EQ(simhost::GetProperty(track_, "Movie").object, nullptr);
}

struct DurationCase {
    double frameDuration;
    TimeValue units;  // with TimeScale 600
};

class SampleDurations : public PictureTrack, public ::testing::WithParamInterface<DurationCase> {};

// The product is cut, not rounded: 600 times 1/7 is 85.71 and gives 85 units.
TEST_P(SampleDurations, AreTimeScaleTimesFrameDurationTruncated) {
    simhost::SetProperty(track_, "FrameDuration", Value::Real(GetParam().frameDuration));
    ASSERT_TRUE(CreateTrack(16, 12));
    HeldObject picture(NewPictureOf(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), 0);
    AddPicture(picture);  // the same picture again: a second sample of its own
    CloseTrack();
    EXPECT_EQ(Integer("Lasterror"), 0);
    ASSERT_EQ(SampleCount(), 2);
    // The second sample begins where the first ends. With a frame duration of 0.5 they start at 0
    // and 300, last 300 units each, and the media is 600 long.
    for (TimeValue time : {TimeValue{0}, GetParam().units}) {
        TimeValue duration = 0;
        // The null pointers and the size of 0 leave out the sample's data; the call is made for
        // the duration alone.
        ASSERT_EQ(GetMediaSample(TrackMedia(), nullptr, 0, nullptr, time, nullptr, &duration, nullptr, nullptr, 0,
                                 nullptr, nullptr),
                  noErr);
        EXPECT_EQ(duration, GetParam().units);
    }
    EXPECT_EQ(GetMediaDuration(TrackMedia()), 2 * GetParam().units);
    EXPECT_EQ(GetTrackDuration(reinterpret_cast<Track>(Integer("TrackHandle"))), 2 * GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(FrameDurations, SampleDurations,
                         ::testing::Values(DurationCase{1.0, 600}, DurationCase{0.5, 300}, DurationCase{1.0 / 7, 85}));

// The track is Width by Height in 16.16 fixed point and has no volume; its
// media is video in the instance's TimeScale; each picture is a sync sample
// of TimeScale times FrameDuration; the host draws it with flag 0 into the
// frame Height by Width.
TEST_F(PictureTrack, TheTrackAndItsMediaAreAsTheSettingsSay) {
    SetInteger("TimeScale", 90);
    simhost::SetProperty(track_, "FrameDuration", Value::Real(0.5));
    ASSERT_TRUE(CreateTrack(40, 30));
    Track track = reinterpret_cast<Track>(Integer("TrackHandle"));
    Fixed width = 0, height = 0;
    GetTrackDimensions(track, &width, &height);
    // 16.16 fixed point keeps the whole part in the upper 16 bits, so 40 pixels are 40 times
    // 65536, or 2621440.
    EXPECT_EQ(width, 40 << 16);
    EXPECT_EQ(height, 30 << 16);
    EXPECT_EQ(GetTrackVolume(track), 0);
    EXPECT_EQ(GetMediaTimeScale(TrackMedia()), 90);
    HeldObject picture(NewPictureOf(8, 8, [](int, int) { return kRed; }));
    // Empties the host's drawing log, so that the single entry expected below comes from this
    // AddPicture.
    simhost::Drawn().pictures.clear();
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), 0);
    ASSERT_EQ(simhost::Drawn().pictures.size(), 1u);
    const simhost::DrawnPicture& drawn = simhost::Drawn().pictures[0];
    EXPECT_EQ(drawn.picture, picture.get());
    EXPECT_EQ(drawn.flag, 0u);
    EXPECT_EQ(drawn.rect.top, 0);
    EXPECT_EQ(drawn.rect.left, 0);
    EXPECT_EQ(drawn.rect.bottom, 30);
    EXPECT_EQ(drawn.rect.right, 40);
    TimeValue duration = 0;
    // Starts at a value other than 0, so that the 0 expected below must have been written by the
    // call.
    int16_t flags = -1;
    ASSERT_EQ(
        GetMediaSample(TrackMedia(), nullptr, 0, nullptr, 0, nullptr, &duration, nullptr, nullptr, 0, nullptr, &flags),
        noErr);
    // A time scale of 90 times a frame duration of 0.5.
    EXPECT_EQ(duration, 45);
    EXPECT_EQ(flags, 0) << "a self-contained (sync) sample";
    CloseTrack();
    EXPECT_EQ(GetMediaDuration(TrackMedia()), 45);
}

// CreateTrack begins the media's edits and CloseTrack ends them; a track
// abandoned by a new CreateTrack keeps its edits as they were.
TEST_F(PictureTrack, CloseTrackEndsTheMediaEdits) {
    ASSERT_TRUE(CreateTrack(8, 8));
    // Kept in a variable because MediaHandle moves on to the new media at the next CreateTrack.
    Media first = TrackMedia();
    EXPECT_TRUE(QTSubstituteMediaInEdits(first));
    CloseTrack();
    EXPECT_FALSE(QTSubstituteMediaInEdits(first));
    ASSERT_TRUE(CreateTrack(8, 8));
    Media second = TrackMedia();
    ASSERT_TRUE(CreateTrack(8, 8));
    EXPECT_TRUE(QTSubstituteMediaInEdits(second)) << "an abandoned track's edits are not ended";
    CloseTrack();
    EXPECT_FALSE(QTSubstituteMediaInEdits(TrackMedia()));
}

// Close, and a CreateTrack that makes nothing, leave the instance idle:
// no track, no media, no movie, Lasterror 0 after Close.
TEST_F(PictureTrack, CloseLeavesTheInstanceIdle) {
    for (int32_t depth : {32, 3}) {  // a track made, and one refused for its depth
        SetInteger("Depth", depth);
        // The result is not looked at, because the second round is meant to be refused.
        CreateTrack(8, 8);
        // Holds for the refused depth too: the track already exists when the depth is turned down,
        // so Close has something to clear in both rounds.
        EXPECT_NE(Integer("TrackHandle"), 0) << depth;
        simhost::CallMethod(track_, "Close");
        for (const char* zero : {"Lasterror", "TrackHandle", "MediaHandle"}) EXPECT_EQ(Integer(zero), 0) << zero;
        EXPECT_EQ(simhost::GetProperty(track_, "Movie").object, nullptr);
        // Close leaves the codec nil, so it is set again for the next round.
        SetCodec("rle ");
    }
}

// A sample duration that is no 32-bit value is refused with -1 and adds
// nothing; the largest one is taken.
struct OutsideCase {
    int32_t timeScale;
    double frameDuration;
    int32_t lastError;
};

class DurationLimits : public PictureTrack, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(DurationLimits, AreThoseOfA32BitValue) {
    SetInteger("TimeScale", GetParam().timeScale);
    simhost::SetProperty(track_, "FrameDuration", Value::Real(GetParam().frameDuration));
    // CreateTrack succeeds even with these settings; the duration is first judged when a picture
    // is added.
    ASSERT_TRUE(CreateTrack(8, 8));
    HeldObject picture(NewPictureOf(8, 8, [](int, int) { return kWhite; }));
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), GetParam().lastError);
    EXPECT_EQ(SampleCount(), GetParam().lastError == 0 ? 1 : 0);
}

// 0x40000000 times 2 is 2147483648, one above the largest 32-bit value; 715827883 times -3 is
// -2147483649, one below the smallest. INT32_MAX times 1 just fits and is taken.
INSTANTIATE_TEST_SUITE_P(Durations, DurationLimits,
                         ::testing::Values(OutsideCase{0x40000000, 2.0, -1}, OutsideCase{715827883, -3.0, -1},
                                           OutsideCase{INT32_MAX, 1.0, 0}));

// CreateTrack with one QuickTime step failing at a time: it gives true only
// with Lasterror 0 and a track that takes pictures; false leaves a track
// that takes none.
TEST_F(PictureTrack, CreateTrackIsTrueOnlyForATrackThatTakesPictures) {
    HeldObject picture(NewPictureOf(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    bool untouched = false;
    for (int n = 1; n < 100 && !untouched; ++n) {
        // Drops the track of the round before, so that each CreateTrack starts from an idle
        // instance. Close also clears the codec, which is why it is set again.
        simhost::CallMethod(track_, "Close");
        SetCodec("rle ");
        // The counter runs on from round to round here, so the operations of one CreateTrack are a
        // difference.
        int32_t before = QTSubstituteOperationCount();
        QTSubstituteFailOperation(n);
        bool created = CreateTrack(8, 8);
        // Read before AddPicture, which writes a Lasterror of its own.
        int32_t lastError = Integer("Lasterror");
        // Fewer than n operations means that the armed one was never reached: this CreateTrack ran
        // undisturbed and the loop can end.
        untouched = QTSubstituteOperationCount() - before < n;
        // Disarmed before the picture is added, so that a refusal there comes from the state
        // CreateTrack left and not from the failure.
        QTSubstituteFailOperation(0);
        AddPicture(picture);
        if (created) {
            EXPECT_EQ(lastError, 0) << "failing operation " << n;
            EXPECT_EQ(Integer("Lasterror"), 0) << "failing operation " << n;
        } else {
            EXPECT_EQ(Integer("Lasterror"), -1) << "failing operation " << n;
        }
    }
    // Guards against a loop that runs out at its bound without having seen an undisturbed
    // CreateTrack.
    EXPECT_TRUE(untouched);
}

// A Boolean result is the byte 1 for true and 0 for false.
TEST_F(PictureTrack, TheBooleanResultsAreOneOrZero) {
    // The registered functions are called directly, with the instance as first argument, so that
    // the raw result byte is seen and not a value already turned into a bool.
    typedef uint8_t(KIVO_CALL * Create)(HostObject, HostObject, int32_t, int32_t);
    typedef uint8_t(KIVO_CALL * Dialog)(HostObject, HostObject);
    // The function is looked up by its full declaration text, so a changed parameter name or type
    // in the registration would make this null.
    Create create = RegisteredFunction<Create>(
        "QTPictureMovieTrackZVK", "CreateTrack(TargetMovie as movie, width as integer, height as integer) as boolean");
    Dialog dialog =
        RegisteredFunction<Dialog>("QTPictureMovieTrackZVK", "RequestSettingsDialog(pic as picture=nil) as boolean");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(create(track_, movie_, 8, 8), 1);
    EXPECT_EQ(create(track_, nullptr, 8, 8), 0);
    EXPECT_EQ(dialog(track_, nullptr), 1);
    // The answer stays in force for the calls after it; the dialog above was still confirmed.
    QTSubstituteSetCompressionDialogAnswer(kQTSubstituteDialogCancel, 0, 0, 0);
    EXPECT_EQ(dialog(track_, nullptr), 0);
}

TEST_F(PictureTrack, AddsNothingOutsideARecordingTrack) {
    HeldObject picture(NewPictureOf(4, 4, [](int, int) { return kWhite; }));
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), -1) << "before CreateTrack";
    ASSERT_TRUE(CreateTrack(8, 8));
    // The track is recording at this point, so the refusal is due to the nil picture alone.
    AddPicture(nullptr);
    EXPECT_EQ(Integer("Lasterror"), -1) << "a nil picture";
    CloseTrack();
    EXPECT_EQ(Integer("Lasterror"), 0) << "the empty media was inserted";
    EXPECT_EQ(GetMediaDuration(TrackMedia()), 0);
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), -1) << "after CloseTrack";
    // None of the three refused pictures may have left a sample behind.
    EXPECT_EQ(SampleCount(), 0);
    EXPECT_NE(Integer("TrackHandle"), 0) << "the track stays known after CloseTrack";
}

TEST_F(PictureTrack, CreateTrackWithoutAMovieDropsThePreviousOne) {
    ASSERT_TRUE(CreateTrack(8, 8));
    // Counted while the instance holds its own reference to the movie, so giving it up must lower
    // the count by exactly one.
    int references = simhost::ReferenceCount(movie_);
    EXPECT_FALSE(CreateTrack(8, 8, nullptr));
    EXPECT_EQ(Integer("Lasterror"), -1);
    EXPECT_EQ(simhost::GetProperty(track_, "Movie").object, nullptr);
    EXPECT_EQ(simhost::ReferenceCount(movie_), references - 1);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveGWorlds), 0) << "the abandoned track's worlds are gone";
}

// One set of settings that CreateTrack must refuse, with the Lasterror it has to give.
struct BadTrack {
    const char* what;
    int32_t width, height, depth;
    const char* codec;  // null: nil
    int32_t lastError;
};

class BadTracks : public PictureTrack, public ::testing::WithParamInterface<BadTrack> {};

TEST_P(BadTracks, AreRefusedWithTheirResult) {
    const BadTrack& bad = GetParam();
    SetInteger("Depth", bad.depth);
    if (bad.codec)
        SetCodec(bad.codec);
    else
        simhost::SetProperty(track_, "CompressionCodec", Value::Str(nullptr));
    int32_t liveBefore = QTSubstituteLiveTotal();  // the target movie
    EXPECT_FALSE(CreateTrack(bad.width, bad.height)) << bad.what;
    EXPECT_EQ(Integer("Lasterror"), bad.lastError) << bad.what;
    HeldObject picture(NewPictureOf(4, 4, [](int, int) { return kWhite; }));
    AddPicture(picture);
    // The picture is refused with -1 whatever CreateTrack reported, which shows that a refused
    // track never goes into recording.
    EXPECT_EQ(Integer("Lasterror"), -1) << bad.what;
    // A refused CreateTrack can leave a track known to the instance, so the live total is compared
    // after Close.
    simhost::CallMethod(track_, "Close");
    EXPECT_EQ(QTSubstituteLiveTotal(), liveBefore) << bad.what;
}

// The sizes fail for different reasons. A width of 100000 does not fit a 16-bit coordinate; 30000
// does, but at 32 bits a pixel its rows take 120000 bytes, more than the 16-bit row length of a
// pixel map can hold. Depth 40 is one that QuickDraw knows, for grey, yet it is refused like the
// unknown 3. The negative depth comes with a nil codec, so nil does not hide the depth error.
INSTANTIATE_TEST_SUITE_P(Input, BadTracks,
                         ::testing::Values(BadTrack{"zero size", 0, 0, 32, "rle ", paramErr},
                                           BadTrack{"negative width", -5, 10, 32, "rle ", paramErr},
                                           BadTrack{"negative height", 10, -5, 32, "rle ", paramErr},
                                           BadTrack{"wider than 16 bits", 100000, 10, 32, "rle ", paramErr},
                                           BadTrack{"rows too long for a pixel map", 30000, 30000, 32, "rle ",
                                                    paramErr},
                                           BadTrack{"unknown compressor", 16, 16, 32, "zzzz", noCodecErr},
                                           BadTrack{"a depth QuickDraw lacks", 16, 16, 3, "rle ", cDepthErr},
                                           BadTrack{"a grey depth", 16, 16, 40, "rle ", cDepthErr},
                                           BadTrack{"a negative depth", 16, 16, -8, nullptr, cDepthErr}));

TEST_F(PictureTrack, ANilCompressionCodecCompressesAsAnimation) {
    // Close is what makes the codec nil here, as the next line confirms.
    simhost::CallMethod(track_, "Close");
    EXPECT_EQ(Codec(), "(nil)");
    ASSERT_TRUE(CreateTrack(8, 8));
    HeldObject picture(NewPictureOf(4, 4, [](int, int) { return kRed; }));
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), 0);
    Handle description = NewHandle(0);
    GetMediaSampleDescription(TrackMedia(), 1, description);
    EXPECT_EQ(reinterpret_cast<ImageDescription*>(*description)->cType, kAnimationCodecType);
    DisposeHandle(description);
}

// What AddPicture does with settings changed after CreateTrack: the frame is
// the current Width and Height cut to the worlds CreateTrack made, and the
// current compressor and quality are used when the buffer can hold what they
// may need.
struct LaterChange {
    const char* what;
    // The compressor that CreateTrack sees, and for which the buffer is sized.
    const char* codecAtCreate;
    int32_t width, height, depth;  // -1: unchanged
    const char* codec;             // null: unchanged
    int32_t lastError;
    int sampleWidth, sampleHeight, sampleDepth;  // 0: no sample
};

class LaterChanges : public PictureTrack, public ::testing::WithParamInterface<LaterChange> {};

TEST_P(LaterChanges, StayWithinTheWorldsAndTheBuffer) {
    const LaterChange& change = GetParam();
    SetCodec(change.codecAtCreate);
    // A depth other than the default, so that the later change to 32 can be told from the depth
    // the worlds were made with.
    SetInteger("Depth", 8);
    ASSERT_TRUE(CreateTrack(24, 16));
    // The changes come after CreateTrack, so they meet worlds and a buffer that already exist with
    // 24 by 16 pixels at depth 8.
    if (change.width != -1) SetInteger("Width", change.width);
    if (change.height != -1) SetInteger("Height", change.height);
    if (change.depth != -1) SetInteger("Depth", change.depth);
    if (change.codec) SetCodec(change.codec);
    // The picture is larger than the worlds in both directions, and its colour changes from pixel
    // to pixel, so it does not shrink to a few long runs when compressed.
    HeldObject picture(NewPictureOf(48, 48, [](int x, int y) { return (x + y) % 3 ? kRed : kWhite; }));
    AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), change.lastError) << change.what;
    // A width of 0 in the table stands for a refused picture, for which there is no description to
    // read.
    if (change.sampleWidth == 0) {
        EXPECT_EQ(SampleCount(), 0) << change.what;
        return;
    }
    ASSERT_EQ(SampleCount(), 1) << change.what;
    EXPECT_EQ(SampleSize(1), std::make_pair(change.sampleWidth, change.sampleHeight)) << change.what;
    Handle description = NewHandle(0);
    GetMediaSampleDescription(TrackMedia(), 1, description);
    EXPECT_EQ(reinterpret_cast<ImageDescription*>(*description)->depth, change.sampleDepth) << change.what;
    DisposeHandle(description);
}

// A frame of 400 by 300 is cut to 24 by 16, while 10 by 6 is kept. A side that is zero or negative
// leaves no frame and gives -1. The new depth of 32 has no effect, since the samples take the
// depth of the worlds. Going from "rle " to "raw " fits the buffer, but the other way may need
// more than a buffer made for "raw " holds, so it is refused rather than tried.
INSTANTIATE_TEST_SUITE_P(
    AfterCreateTrack, LaterChanges,
    ::testing::Values(LaterChange{"larger frame", "rle ", 400, 300, -1, nullptr, 0, 24, 16, 8},
                      LaterChange{"smaller frame", "rle ", 10, 6, -1, nullptr, 0, 10, 6, 8},
                      LaterChange{"no frame", "rle ", 0, 16, -1, nullptr, -1, 0, 0, 0},
                      LaterChange{"no rows", "rle ", 24, 0, -1, nullptr, -1, 0, 0, 0},
                      LaterChange{"one row", "rle ", 24, 1, -1, nullptr, 0, 24, 1, 8},
                      LaterChange{"one column", "rle ", 1, 16, -1, nullptr, 0, 1, 16, 8},
                      LaterChange{"negative frame", "rle ", -24, -16, -1, nullptr, -1, 0, 0, 0},
                      LaterChange{"depth", "rle ", -1, -1, 32, nullptr, 0, 24, 16, 8},
                      LaterChange{"to a compressor that needs less", "rle ", -1, -1, -1, "raw ", 0, 24, 16, 8},
                      LaterChange{"to a compressor that may need more", "raw ", -1, -1, -1, "rle ", -1, 0, 0, 0},
                      LaterChange{"to an unknown compressor", "rle ", -1, -1, -1, "zzzz", noCodecErr, 0, 0, 0}));

struct DialogCase {
    const char* what;
    // The answer and the three fields after it are what the substitute's user gives. The rest is
    // what the call must return and what the instance must hold afterwards.
    QTSubstituteDialogAnswer answer;
    OSType codec;
    int16_t depth;
    CodecQ quality;
    bool taken;
    int32_t lastError;
    const char* codecAfter;
    int32_t depthAfter, qualityAfter;
};

class SettingsDialog : public PictureTrack, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SettingsDialog, TakesOverWhatTheUserConfirms) {
    const DialogCase& c = GetParam();
    QTSubstituteSetCompressionDialogAnswer(c.answer, c.codec, c.depth, c.quality);
    // Time scale and frame duration get values other than their defaults, so that the dialog
    // overwriting them would show at the end.
    SetInteger("TimeScale", 90);
    simhost::SetProperty(track_, "FrameDuration", Value::Real(0.25));
    EXPECT_EQ(simhost::CallMethod(track_, "RequestSettingsDialog", {Value::Nil()}).boolean, c.taken) << c.what;
    // The dialog comes up in the cancelled case as well, and no case shows it a second time.
    EXPECT_EQ(QTSubstituteCompressionDialogCount(), 1);
    EXPECT_EQ(Integer("Lasterror"), c.lastError);
    EXPECT_EQ(Codec(), c.codecAfter);
    EXPECT_EQ(Integer("Depth"), c.depthAfter);
    EXPECT_EQ(Integer("Quality"), c.qualityAfter);
    EXPECT_EQ(Integer("TimeScale"), 90);
    EXPECT_EQ(simhost::GetProperty(track_, "FrameDuration").real, 0.25);
}

// The depth comes back as a 16-bit number and is widened with its sign, so -1 stays -1 and does
// not become 65535. A cancelled dialog leaves codec, depth and quality at their defaults.
INSTANTIATE_TEST_SUITE_P(Answers, SettingsDialog,
                         ::testing::Values(DialogCase{"confirmed as shown", kQTSubstituteDialogConfirmAsSet, 0, 0, 0,
                                                      true, 0, "rle ", 32, 512},
                                           DialogCase{"confirmed with other settings", kQTSubstituteDialogConfirmWith,
                                                      kRawCodecType, 16, 0x300, true, 0, "raw ", 16, 0x300},
                                           DialogCase{"a negative depth is sign-extended",
                                                      kQTSubstituteDialogConfirmWith, kAnimationCodecType, -1, 0x100,
                                                      true, 0, "rle ", -1, 0x100},
                                           DialogCase{"cancelled", kQTSubstituteDialogCancel, 0, 0, 0, false,
                                                      scUserCancelled, "rle ", 32, 512}));

// The dialog with one QuickTime step failing: without the dialog component
// nothing changes and Lasterror is -1; SCSetInfo's answer is not read; a
// failed SCRequestImageSettings is the Lasterror; a failed SCGetInfo gives
// false with Lasterror 0 and takes nothing over.
TEST_F(PictureTrack, TheDialogWithAStepFailing) {
    struct Case {
        const char* step;
        bool taken;
        int32_t lastError;  // 1: any non-zero result
    };
    // The rows stand in the order in which the call makes its steps: row n - 1 is the step that
    // fails when operation n is armed. A step added to the call would shift them.
    const Case kCases[] = {{"OpenDefaultComponent", false, -1},
                           {"SCSetInfo", true, 0},
                           {"SCRequestImageSettings", false, 1},
                           {"SCGetInfo", false, 0}};
    for (int n = 1; n <= 4; ++n) {
        const Case& c = kCases[n - 1];
        // The round in which SCSetInfo fails still takes over the user's settings, so the defaults
        // are put back before each round.
        SetCodec("rle ");
        SetInteger("Depth", 32);
        SetInteger("Quality", 512);
        // These answers differ from the defaults in codec, depth and quality, so that taking them
        // over is always visible.
        QTSubstituteSetCompressionDialogAnswer(kQTSubstituteDialogConfirmWith, kRawCodecType, 16, 0x300);
        QTSubstituteFailOperation(n);
        EXPECT_EQ(simhost::CallMethod(track_, "RequestSettingsDialog", {Value::Nil()}).boolean, c.taken) << c.step;
        QTSubstituteFailOperation(0);
        // The table's 1 is a marker for some error, not the value expected.
        if (c.lastError == 1) {
            EXPECT_NE(Integer("Lasterror"), 0) << c.step;
        } else {
            EXPECT_EQ(Integer("Lasterror"), c.lastError) << c.step;
        }
        EXPECT_EQ(Codec(), c.taken ? "raw " : "rle ") << c.step;
        EXPECT_EQ(Integer("Depth"), c.taken ? 16 : 32) << c.step;
        EXPECT_EQ(Integer("Quality"), c.taken ? 0x300 : 512) << c.step;
    }
}

TEST_F(PictureTrack, AfterCloseTheDialogStartsFromFourSpaces) {
    // Close leaves the codec nil, which the dialog cannot show as a code. It gets four spaces
    // instead, and confirming them unchanged writes them back to the property.
    simhost::CallMethod(track_, "Close");
    EXPECT_TRUE(simhost::CallMethod(track_, "RequestSettingsDialog", {Value::Nil()}).boolean);
    EXPECT_EQ(Codec(), "    ");
}

// Every world, buffer and handle is made once per track: pictures add
// samples and nothing else.
TEST_F(PictureTrack, AddingPicturesMakesNothingLive) {
    ASSERT_TRUE(CreateTrack(32, 24));
    HeldObject picture(NewPictureOf(32, 24, [](int x, int y) { return (x ^ y) & 1 ? kBlack : kWhite; }));
    // The first picture is added before the counts are taken, so that whatever comes to life with
    // it belongs to the baseline and only growth per picture would show.
    AddPicture(picture);
    int32_t live[kQTSubstituteLiveKindCount];
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
        live[kind] = QTSubstituteLiveCount(QTSubstituteLiveKind(kind));
    for (int i = 0; i < 500; ++i) AddPicture(picture);
    EXPECT_EQ(Integer("Lasterror"), 0);
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
        EXPECT_EQ(QTSubstituteLiveCount(QTSubstituteLiveKind(kind)), live[kind]) << "kind " << kind;
    // The one picture before the counts and the 500 after them.
    EXPECT_EQ(SampleCount(), 501);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveLockedPixMaps), 1) << "the compression world stays locked";
    CloseTrack();
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveGWorlds), 0);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveLockedPixMaps), 0);
}

// The n-th QuickTime operation of a whole track fails, for n = 1, 2, ...
// until the track is made untouched: no failure leaves anything behind once
// the instance is closed.
TEST_F(PictureTrack, NoFailingQuickTimeStepLeavesAnythingBehind) {
    HeldObject picture(NewPictureOf(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    for (int n = 1; n < 200; ++n) {
        // The old movie goes before the reset and a new one is made after it, so that no movie
        // from before the reset is used or released later.
        simhost::Release(movie_);
        QTSubstituteReset();
        movie_ = NewEditableMovie();
        // Armed once the movie exists, so that the steps which fail are those of the track.
        QTSubstituteFailOperation(n);
        bool created = CreateTrack(8, 8);
        AddPicture(picture);
        // Read at once, because CloseTrack sets Lasterror anew.
        int32_t afterPicture = Integer("Lasterror");
        // Called even when CreateTrack or AddPicture has failed, so closing a track that was never
        // fully made is covered too.
        CloseTrack();
        bool fired = QTSubstituteOperationCount() >= n;
        QTSubstituteFailOperation(0);
        // Closed with the failure disarmed: what an interrupted track still holds has to be given
        // back here.
        simhost::CallMethod(track_, "Close");
        // Worlds, handles and locks are counted by kind and not as a total, because the target
        // movie is still alive.
        EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveGWorlds), 0) << "failing operation " << n;
        EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveHandles), 0) << "failing operation " << n;
        EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveLockedPixMaps), 0) << "failing operation " << n;
        // The armed operation was not reached, so this round was undisturbed and has to succeed
        // from CreateTrack to the picture.
        if (!fired) {
            EXPECT_TRUE(created);
            EXPECT_EQ(afterPicture, 0);
            return;
        }
    }
    FAIL() << "the track was never made untouched";
}

}  // namespace
}  // namespace kivotest
