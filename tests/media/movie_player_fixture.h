// A MoviePlayer as a host program has one: a movie, the QuickTime controller
// made for it, and the host's player over the controller. The test owns all
// three and lets them go in TearDown.
#ifndef KIVO_TESTS_MOVIE_PLAYER_FIXTURE_H
#define KIVO_TESTS_MOVIE_PLAYER_FIXTURE_H

#include "media_test.h"

namespace kivotest {

class MoviePlayerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
        movie_ = OpenFixtureMovie("animation-rle.mov");
        ASSERT_NE(movie_, nullptr);
        Rect at{0, 0, 0, 0};
        controller_ = NewMovieController(movie_, &at, 0);
        ASSERT_NE(controller_, nullptr);
        player_ = simhost::NewMoviePlayer(controller_);
    }
    void TearDown() override {
        simhost::Release(player_);
        DisposeMovieController(controller_);
        DisposeMovie(movie_);
        MediaTest::TearDown();
    }
    static Movie OpenFixtureMovie(const std::string& name) {
        std::vector<uint8_t> bytes = ReadFixture(name);
        Handle h = nullptr;
        if (PtrToHand(bytes.data(), &h, static_cast<Size>(bytes.size())) != noErr) return nullptr;
        Movie movie = nullptr;
        NewMovieFromHandle(&movie, h, newMovieActive, nullptr);
        DisposeHandle(h);
        return movie;
    }
    TimeValue Selection(int16_t action) {
        TimeRecord time{};
        MCDoAction(controller_, action, &time);
        return static_cast<TimeValue>(time.valueLow);
    }
    // Sets the selection's start or duration as a host program's controller would.
    void Select(int16_t action, TimeValue value) {
        TimeRecord time{static_cast<uint32_t>(value), 0, GetMovieTimeScale(movie_), nullptr};
        ASSERT_EQ(MCDoAction(controller_, action, &time), noErr);
    }

    Movie movie_ = nullptr;
    MovieController controller_ = nullptr;
    HostObject player_ = nullptr;
};

}  // namespace kivotest

#endif
