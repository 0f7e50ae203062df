// The methods added to the host's Movie.
#include "media_test.h"

namespace kivotest {
namespace {

using simhost::Value;

// Each test starts with one movie that Movora opened from a string. The fixture owns movie_ and
// releases it before the base's teardown looks for QuickTime objects left live.
class MovieExtension : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
        std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
        HeldString data(std::string(bytes.begin(), bytes.end()));
        movie_ = Call("OpenMovieFromStringZVK", {Value::Str(data), Value::Nil(), Value::Nil()}).object;
        ASSERT_NE(movie_, nullptr);
    }
    void TearDown() override {
        simhost::Release(movie_);
        MediaTest::TearDown();
    }
    Movie QuickTimeMovie() { return static_cast<Movie>(simhost::QuickTimeMovieOf(movie_)); }
    HostObject movie_ = nullptr;
};

class VisualProperty : public MovieExtension, public ::testing::WithParamInterface<const char*> {};

TEST_P(VisualProperty, ReadsZeroWhateverIsAssigned) {
    // A fraction, a negative and a very large value: the exact comparison with 0.0 shows that
    // nothing of the assigned number is kept.
    for (double value : {0.5, -1.0, 1e30}) {
        simhost::SetProperty(movie_, GetParam(), Value::Real(value));
        Value read = simhost::GetProperty(movie_, GetParam());
        EXPECT_EQ(read.kind, simhost::ValueKind::Single);
        EXPECT_EQ(read.real, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Properties, VisualProperty,
                         ::testing::Values("MovieVisualHueZVK", "MovieVisualSaturationZVK", "MovieVisualBrightnessZVK",
                                           "MovieVisualContrastZVK"));

TEST_F(MovieExtension, PollServicesThisMovieOnlyAndKeepsThePort) {
    std::vector<uint8_t> bytes = ReadFixture("raw-rgb.mov");
    HeldString data(std::string(bytes.begin(), bytes.end()));
    HeldObject other(Call("OpenMovieFromStringZVK", {Value::Str(data), Value::Nil(), Value::Nil()}).object);
    CGrafPtr port = QTSubstituteCurrentPort();
    simhost::CallMethod(movie_, "MoviePollZVK");
    EXPECT_EQ(QTSubstituteMovieTaskCount(QuickTimeMovie()), 1);
    // The second movie is open but was not polled, so its count must stay at 0 while the first
    // one's is 1.
    EXPECT_EQ(QTSubstituteMovieTaskCount(static_cast<Movie>(simhost::QuickTimeMovieOf(other))), 0);
    EXPECT_EQ(QTSubstituteCurrentPort(), port);
}

TEST_F(MovieExtension, AMovieWithoutAQuickTimeMoviePollsEveryMovie) {
    HeldObject empty(simhost::NewInstance("Movie"));
    simhost::CallMethod(empty, "MoviePollZVK");
    EXPECT_EQ(QTSubstituteMovieTaskCount(QuickTimeMovie()), 1);
}

TEST_F(MovieExtension, PollRunsWhenMoviesAreNotReady) {
    UnloadPlugin();
    simhost::Release(movie_);
    movie_ = nullptr;
    // The setting has to change while the plug-in is out, so that Movora finds it when it is
    // loaded again.
    settings().moviesReady = 0;
    LoadMovora();
    std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
    Movie raw = nullptr;
    Handle ref = nullptr;
    (void)ref;
    HeldObject host(simhost::NewInstance("Movie"));
    HeldString data(std::string(bytes.begin(), bytes.end()));
    // Open with QuickTime directly: the plug-in's openers are off.
    Handle pointerRef = NewHandle(8);
    struct {
        // The text starts one byte into the storage. The reference holds a pointer and a length, 8
        // bytes together, and does not copy the text, so data must outlive raw.
        const void* p;
        int32_t n;
    } record = {data.get()->storage + 1, data.get()->length};
    BlockMoveData(&record, *pointerRef, 8);
    ASSERT_EQ(NewMovieFromDataRef(&raw, 1, nullptr, pointerRef, QT_FOUR_CHAR('p', 't', 'r', ' ')), 0);
    DisposeHandle(pointerRef);
    // Ownership passes to movie_, so TearDown releases this object once. It has no QuickTime
    // movie, so polling it serves every movie, raw among them.
    movie_ = host.release();
    simhost::CallMethod(movie_, "MoviePollZVK");
    EXPECT_EQ(QTSubstituteMovieTaskCount(raw), 1);
    // No host object stands for raw, so the test disposes of it.
    DisposeMovie(raw);
}

}  // namespace
}  // namespace kivotest
