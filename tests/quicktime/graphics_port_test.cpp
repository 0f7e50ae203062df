#include "quicktime_test.h"

namespace {

class GraphicsPortTest : public QuickTimeTest {};

TEST_F(GraphicsPortTest, TheScreenPortAndMainDeviceAreCurrentAtFirst) {
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    EXPECT_EQ(port, QTSubstituteScreenPort());
    EXPECT_EQ(device, QTSubstituteMainDevice());
    SetGWorld(QTSubstituteMovieDrawingPort(), nullptr);
    EXPECT_EQ(QTSubstituteCurrentPort(), QTSubstituteMovieDrawingPort());
    EXPECT_EQ(QTSubstituteCurrentDevice(), nullptr);
}

TEST_F(GraphicsPortTest, ServicingAMovieLeavesTheDrawingPortCurrentAndCountsPerMovie) {
    std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
    Handle ref = PointerDataRef(bytes.data(), static_cast<Size>(bytes.size()));
    Movie active = nullptr, inactive = nullptr;
    ASSERT_EQ(NewMovieFromDataRef(&active, newMovieActive, nullptr, ref, PointerDataHandlerSubType), noErr);
    ASSERT_EQ(NewMovieFromDataRef(&inactive, 0, nullptr, ref, PointerDataHandlerSubType), noErr);
    MoviesTask(nullptr, 0);
    MoviesTask(active, 0);
    MoviesTask(inactive, 0);
    EXPECT_EQ(QTSubstituteMovieTaskCount(active), 2);
    EXPECT_EQ(QTSubstituteMovieTaskCount(inactive), 0);
    EXPECT_EQ(QTSubstituteCurrentPort(), QTSubstituteMovieDrawingPort());
    CGrafPtr moviePort = nullptr;
    GetMovieGWorld(active, &moviePort, nullptr);
    EXPECT_EQ(moviePort, QTSubstituteScreenPort());  // the port current when it was made
    DisposeMovie(active);
    DisposeMovie(inactive);
    DisposeHandle(ref);
}

TEST_F(GraphicsPortTest, WithNoMovieServicingLeavesThePortAlone) {
    MoviesTask(nullptr, 0);
    EXPECT_EQ(QTSubstituteCurrentPort(), QTSubstituteScreenPort());
}

}  // namespace
