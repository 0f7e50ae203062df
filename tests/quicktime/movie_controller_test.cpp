// Movie controllers: a controller for a movie, its selection, stepping,
// play options, volume, editing with undo, its bounds with the control bar,
// and its one action filter, which sees every action first.
#include <string>
#include <vector>

#include "quicktime_test.h"

namespace {

// Gives each test an active movie, opened from a fixture held in memory, with a controller on it.
// Options adds a parameter to this setup and Filters adds the recording of actions, so a change
// here reaches both.
class Controllers : public QuickTimeTest {
protected:
    void SetUp() override {
        QuickTimeTest::SetUp();
        bytes_ = ReadFixture("animation-rle.mov");
        Handle ref = PointerDataRef(bytes_.data(), static_cast<Size>(bytes_.size()));
        ASSERT_EQ(NewMovieFromDataRef(&movie_, newMovieActive, nullptr, ref, PointerDataHandlerSubType), noErr);
        // The reference is needed only for the opening call; the movie goes on being used by the
        // tests after it is gone.
        DisposeHandle(ref);
        // Rect order is top, left, bottom, right, so the movie sits at top 10, left 20. The zero
        // bottom and right give no size; the bounds test expects the size to come from the movie's
        // own box.
        Rect at{10, 20, 0, 0};
        mc_ = NewMovieController(movie_, &at, 0);
        ASSERT_NE(mc_, nullptr);
    }
    // The controller goes before the movie it controls. A test that disposes of either one itself
    // sets the member to null, so that the stale value is not handed to these calls a second time.
    void TearDown() override {
        DisposeMovieController(mc_);
        DisposeMovie(movie_);
        QuickTimeTest::TearDown();
    }
    // Runs one of the two selection get actions, which fill a TimeRecord. The result must be in
    // the movie's time scale, and only the low word is returned, so it suits times that fit in 32
    // bits.
    TimeValue Selection(int16_t action) {
        TimeRecord time{};
        EXPECT_EQ(MCDoAction(mc_, action, &time), noErr);
        EXPECT_EQ(time.scale, GetMovieTimeScale(movie_));
        return static_cast<TimeValue>(time.valueLow);
    }
    // Sets the beginning first, because the length kept depends on it: the controller cuts the
    // duration to what is left after the beginning. A failed ASSERT leaves only this helper, and
    // the calling test runs on.
    void Select(TimeValue begin, TimeValue duration) {
        TimeRecord b{static_cast<uint32_t>(begin), 0, GetMovieTimeScale(movie_), nullptr};
        TimeRecord d{static_cast<uint32_t>(duration), 0, GetMovieTimeScale(movie_), nullptr};
        ASSERT_EQ(MCDoAction(mc_, mcActionSetSelectionBegin, &b), noErr);
        ASSERT_EQ(MCDoAction(mc_, mcActionSetSelectionDuration, &d), noErr);
    }

    // The movie is opened on a pointer to this storage, so the vector must not be resized or freed
    // while movie_ is alive.
    std::vector<uint8_t> bytes_;
    Movie movie_ = nullptr;
    MovieController mc_ = nullptr;
};

TEST_F(Controllers, AControllerIsAComponentInstanceForItsMovie) {
    EXPECT_EQ(MCGetIndMovie(mc_, 0), movie_);
    // Indexes start at 0 and the controller has a single movie, so index 1 answers null.
    EXPECT_EQ(MCGetIndMovie(mc_, 1), nullptr);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveComponentInstances), 1);
    // Zero fields in the description match any value, so the search is by component type alone.
    ComponentDescription looking{MovieControllerComponentType, 0, 0, 0, 0};
    EXPECT_EQ(CountComponents(&looking), 1);
    EXPECT_EQ(NewMovieController(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetMoviesError(), invalidMovie);
}

TEST_F(Controllers, TheSelectionIsKeptInsideTheMovie) {
    TimeValue duration = GetMovieDuration(movie_);
    Select(0, duration);
    EXPECT_EQ(Selection(mcActionGetSelectionBegin), 0);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), duration);
    // A selection that is too long is cut, not refused. With a duration of 101 the beginning is
    // 50, the 404 asked for becomes 101 - 50 = 51, and writing it as a difference keeps the check
    // exact for odd durations.
    Select(duration / 2, duration * 4);
    EXPECT_EQ(Selection(mcActionGetSelectionBegin), duration / 2);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), duration - duration / 2);
    EXPECT_EQ(MCDoAction(mc_, mcActionSetSelectionBegin, nullptr), paramErr);
}

TEST_F(Controllers, StepsGoFrameByFrameAndStopAtTheEnds) {
    TimeScale scale = 0;
    EXPECT_EQ(MCGetCurrentTime(mc_, &scale), 0);
    EXPECT_EQ(scale, GetMovieTimeScale(movie_));
    // In a time scale of 600 this makes a frame 60 units long.
    TimeValue frame = scale / 10;  // the fixture has ten frames a second
    // The number of frames travels in the pointer argument itself, not behind it, and its sign
    // gives the direction. The steps go 0, 2, then back to 1; -100 stops at 0 and 100 stops at the
    // movie's duration.
    ASSERT_EQ(MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(2)), noErr);
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), 2 * frame);
    MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(-1));
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), frame);
    MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(-100));
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), 0);
    MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(100));
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), GetMovieDuration(movie_));
}

TEST_F(Controllers, PlayingAdvancesOnIdleUntilTheEnd) {
    // The rate is a 16.16 fixed number passed by value, so 0x10000 is 1.0, normal speed. The get
    // action, in contrast, writes through a real address.
    MCDoAction(mc_, mcActionPlay, reinterpret_cast<void*>(0x10000));
    Fixed rate = 0;
    MCDoAction(mc_, mcActionGetPlayRate, &rate);
    EXPECT_EQ(rate, 0x10000);
    // There is no wait in the loop, so ten idle calls alone must be enough to carry the movie to
    // its end.
    for (int i = 0; i < 10; ++i) MCIdle(mc_);
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), GetMovieDuration(movie_));
    MCDoAction(mc_, mcActionGetPlayRate, &rate);
    EXPECT_EQ(rate, 0) << "a movie that is not looping stops at its end";
}

// Pairs the action that sets an option with the one that reads it, so a single test body serves
// all four options.
struct OptionCase {
    int16_t set, get;
};

class Options : public Controllers, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(Options, AreSetByValueAndReadIntoAByte) {
    // Only the low byte of the passed value decides. 0x101 has a bit above that byte and must
    // still read back as plain 1, not as the number that was passed.
    for (intptr_t value : {1, 0, 0x101}) {
        ASSERT_EQ(MCDoAction(mc_, GetParam().set, reinterpret_cast<void*>(value)), noErr);
        // 0xEE is neither 0 nor 1, so a get action that writes nothing fails the check below.
        Boolean read = 0xEE;
        ASSERT_EQ(MCDoAction(mc_, GetParam().get, &read), noErr);
        EXPECT_EQ(read, (value & 0xFF) != 0 ? 1 : 0) << value;
    }
    EXPECT_EQ(MCDoAction(mc_, GetParam().get, nullptr), paramErr);
}

INSTANTIATE_TEST_SUITE_P(PlayOptions, Options,
                         ::testing::Values(OptionCase{mcActionSetKeysEnabled, mcActionGetKeysEnabled},
                                           OptionCase{mcActionSetPlaySelection, mcActionGetPlaySelection},
                                           OptionCase{mcActionSetPlayEveryFrame, mcActionGetPlayEveryFrame},
                                           OptionCase{mcActionSetLooping, mcActionGetLooping}));

TEST_F(Controllers, TheVolumeIsTheMovies) {
    // A negative volume must pass through with its sign, neither clamped to zero nor refused.
    int16_t volume = -256;
    ASSERT_EQ(MCDoAction(mc_, mcActionSetVolume, &volume), noErr);
    EXPECT_EQ(GetMovieVolume(movie_), -256);
    // The second half goes the other way: a volume set on the movie directly shows up in the
    // controller, so the controller must not answer from a value of its own.
    SetMovieVolume(movie_, 77);
    ASSERT_EQ(MCDoAction(mc_, mcActionGetVolume, &volume), noErr);
    EXPECT_EQ(volume, 77);
}

TEST_F(Controllers, TheControlBarHasAFixedHeightBelowTheMovie) {
    Rect box;
    GetMovieBox(movie_, &box);
    EXPECT_EQ(MCIsControllerAttached(mc_), 1);
    Rect bounds;
    ASSERT_EQ(MCGetControllerBoundsRect(mc_, &bounds), noErr);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.left, 20);
    // The bar adds 16 to the height. For a movie 120 high, the attached bounds run from 10 to 146;
    // once detached, the bounds are the bar alone, from 130 to 146.
    EXPECT_EQ(bounds.bottom - bounds.top, box.bottom - box.top + 16);
    EXPECT_EQ(bounds.right - bounds.left, box.right - box.left);
    MCSetControllerAttached(mc_, 0);
    EXPECT_EQ(MCIsControllerAttached(mc_), 0);
    ASSERT_EQ(MCGetControllerBoundsRect(mc_, &bounds), noErr);
    EXPECT_EQ(bounds.top, 10 + box.bottom - box.top);
    EXPECT_EQ(bounds.bottom - bounds.top, 16);
    EXPECT_EQ(MCGetControllerBoundsRect(mc_, nullptr), paramErr);
}

TEST_F(Controllers, EditingActsOnTheMovieOnlyWhenEnabled) {
    TimeValue duration = GetMovieDuration(movie_);
    EXPECT_EQ(MCIsEditingEnabled(mc_), 0);
    Select(0, duration / 3);
    // While editing is off, clear, paste and undo are all refused, and the unchanged duration
    // shows that none of them acted before refusing.
    EXPECT_EQ(MCClear(mc_), editingNotAllowed);
    EXPECT_EQ(MCPaste(mc_, movie_), editingNotAllowed);
    EXPECT_EQ(MCUndo(mc_), editingNotAllowed);
    EXPECT_EQ(GetMovieDuration(movie_), duration);

    MCEnableEditing(mc_, 1);
    EXPECT_EQ(MCIsEditingEnabled(mc_), 1);
    // With a duration of 300 and 100 selected, the clear leaves 200 and an empty selection. The
    // undo brings back both the 300 and the selection of 100.
    ASSERT_EQ(MCClear(mc_), noErr);
    EXPECT_EQ(GetMovieDuration(movie_), duration - duration / 3);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), 0);
    ASSERT_EQ(MCUndo(mc_), noErr);
    EXPECT_EQ(GetMovieDuration(movie_), duration);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), duration / 3);
    ASSERT_EQ(MCUndo(mc_), noErr) << "undoing the undo clears again";
    EXPECT_EQ(GetMovieDuration(movie_), duration - duration / 3);
    // This third undo restores the full duration and the selected third, which the paste below
    // relies on.
    MCUndo(mc_);

    // A paste replaces the selection and becomes it.
    ASSERT_EQ(MCPaste(mc_, movie_), noErr);
    // The movie is pasted into itself, and its length before the edit counts: 300 - 100 + 300 =
    // 500, which is 2 * 300 - 100.
    EXPECT_EQ(GetMovieDuration(movie_), 2 * duration - duration / 3);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), duration);
    EXPECT_EQ(MCPaste(mc_, nullptr), invalidMovie);
    EXPECT_EQ(MCMovieChanged(mc_, movie_), noErr);
    EXPECT_EQ(MCMovieChanged(mc_, nullptr), invalidMovie);
}

TEST_F(Controllers, AStatusStringIsKeptWithItsFlags) {
    QTStatusStringRecord status{kStatusStringIsStreamingStatus, const_cast<char*>("Connecting")};
    ASSERT_EQ(MCDoAction(mc_, mcActionShowStatusString, &status), noErr);
    char text[32];
    int32_t flags = 0;
    // The result is the length without the terminating zero, 10 for "Connecting".
    EXPECT_EQ(QTSubstituteControllerStatusString(mc_, text, sizeof text, &flags), 10);
    EXPECT_STREQ(text, "Connecting");
    EXPECT_EQ(flags, kStatusStringIsStreamingStatus);
    // A null text clears the kept string, so the next query gives length 0.
    EXPECT_EQ(QTSubstituteControllerShowStatus(mc_, nullptr, 0), noErr);
    EXPECT_EQ(QTSubstituteControllerStatusString(mc_, text, sizeof text, &flags), 0);
}

// ---- The action filter ---------------------------------------------------------------

struct SeenAction {
    // One call as the filter received it. The params pointer is kept only to be compared; what it
    // pointed to may be gone by the time a test looks.
    MovieController mc;
    int16_t action;
    void* params;
    int32_t refCon;
};
// The filter is a plain function, so its record and its orders live in globals. They outlast a
// test and must be reset before the next one, which Filters::SetUp does.
std::vector<SeenAction> g_seen;
Boolean g_answer = 0;
bool g_disposeInFilter = false;

// Notes the call first, then disposes of the controller if told to, and only then answers. The
// controller may therefore be gone when the caller receives the answer.
Boolean QT_CALL Filter(MovieController mc, int16_t action, void* params, int32_t refCon) {
    g_seen.push_back({mc, action, params, refCon});
    if (g_disposeInFilter) DisposeMovieController(mc);
    return g_answer;
}

class Filters : public Controllers {
protected:
    void SetUp() override {
        Controllers::SetUp();
        g_seen.clear();
        g_answer = 0;
        g_disposeInFilter = false;
    }
};

TEST_F(Filters, SeeEveryActionBeforeTheControllerActs) {
    ASSERT_EQ(MCSetActionFilterWithRefCon(mc_, &Filter, 1234), noErr);
    int32_t refCon = 0;
    EXPECT_EQ(QTSubstituteControllerFilter(mc_, &refCon), &Filter);
    EXPECT_EQ(refCon, 1234);
    // Four different entry points are used, and each must reach the filter exactly once. Their
    // order here fixes the indexes into g_seen below.
    MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(1));
    QTSubstituteControllerPerformAction(mc_, mcActionMouseDown, nullptr);
    QTSubstituteControllerShowStatus(mc_, "Buffering", kStatusStringIsStreamingStatus);
    MCIdle(mc_);
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].action, mcActionStep);
    EXPECT_EQ(g_seen[0].params, reinterpret_cast<void*>(1));
    EXPECT_EQ(g_seen[0].mc, mc_);
    EXPECT_EQ(g_seen[0].refCon, 1234);
    EXPECT_EQ(g_seen[1].action, mcActionMouseDown);
    EXPECT_EQ(g_seen[2].action, mcActionShowStatusString);
    EXPECT_EQ(g_seen[3].action, mcActionIdle);
    EXPECT_GT(MCGetCurrentTime(mc_, nullptr), 0) << "the step was acted on";
}

TEST_F(Filters, ATrueAnswerHandlesTheAction) {
    MCSetActionFilterWithRefCon(mc_, &Filter, 0);
    // A true answer means the filter has dealt with the action. The caller still gets noErr,
    // although the step is not taken and the get action leaves its output untouched.
    g_answer = 1;
    EXPECT_EQ(MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(2)), noErr);
    EXPECT_EQ(MCGetCurrentTime(mc_, nullptr), 0);
    Boolean keys = 0xEE;
    EXPECT_EQ(MCDoAction(mc_, mcActionGetKeysEnabled, &keys), noErr);
    EXPECT_EQ(keys, 0xEE) << "the controller did not answer the get action";
}

TEST_F(Filters, OneFilterPerController) {
    MCSetActionFilterWithRefCon(mc_, &Filter, 1);
    // The second registration replaces the first, so the idle call is seen once, with refCon 2.
    MCSetActionFilterWithRefCon(mc_, &Filter, 2);
    MCIdle(mc_);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].refCon, 2);
    // Removing the filter drops its refCon as well: the 99 given here reads back as 0.
    MCSetActionFilterWithRefCon(mc_, nullptr, 99);
    int32_t refCon = -1;
    EXPECT_EQ(QTSubstituteControllerFilter(mc_, &refCon), nullptr);
    EXPECT_EQ(refCon, 0);
    MCIdle(mc_);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(Filters, AFilterThatDisposesOfItsControllerEndsTheAction) {
    MCSetActionFilterWithRefCon(mc_, &Filter, 0);
    g_disposeInFilter = true;
    // The controller vanishes in the middle of its own action. The call must still return noErr
    // and must not touch the controller after the filter returns.
    EXPECT_EQ(MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(1)), noErr);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveComponentInstances), 0);
    EXPECT_EQ(MCDoAction(mc_, mcActionStep, reinterpret_cast<void*>(1)), badComponentInstance);
    EXPECT_EQ(QTSubstituteControllerPerformAction(mc_, mcActionIdle, nullptr), badComponentInstance);
    ExpectMisuses(2, "the two requests after the controller was disposed of");
    // Keeps TearDown from disposing of the controller again.
    mc_ = nullptr;
}

TEST_F(Controllers, AControllerOutlivesItsMovieWithoutFollowingIt) {
    DisposeMovie(movie_);
    movie_ = nullptr;
    EXPECT_EQ(MCGetIndMovie(mc_, 0), nullptr);
    int16_t volume = 5;
    EXPECT_EQ(MCDoAction(mc_, mcActionSetVolume, &volume), invalidMovie);
    Rect bounds;
    // The bounds can still be had without the movie. It adds no height any more, which leaves the
    // 16 of the control bar.
    EXPECT_EQ(MCGetControllerBoundsRect(mc_, &bounds), noErr);
    EXPECT_EQ(bounds.bottom - bounds.top, 16);
    ExpectMisuses(3, "the three requests that meet the movie disposed of before its controller");
}

}  // namespace
