// The outside reference: a movie made by QTPictureMovieTrackZVK from host
// pictures of known pixels, saved as a movie file and read by ffprobe and
// ffmpeg, which run as programs of their own (linux-i686 only; under Wine
// the test is skipped). ffmpeg must find every frame with its duration and
// decode the pixels that were drawn: exactly where the depth shows the
// drawn colours, and for a grey ramp, which lower depths dither, with every
// 8 x 8 block's mean within the depth's tolerance.
#include <cmath>
#include <cstdio>

#include "picture_track_support.h"

namespace kivotest {
namespace {

using simhost::Value;

constexpr int kWidth = 48, kHeight = 32;

struct DepthCase {
    int depth;
    std::vector<uint32_t> colours;  // colours this depth shows exactly
    int rampTolerance;              // for the means of 8 x 8 blocks of the ramp
};

const uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
const std::vector<uint32_t> kPrimaries = {kBlack,     kWhite,     0xFFFF0000, 0xFF00FF00,
                                          0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

const DepthCase kDepths[] = {
    {1, {kBlack, kWhite}, 24},
    {2, {kBlack, kWhite, 0xFF555555, 0xFFAAAAAA}, 12},
    {4, kPrimaries, 8},
    {8, {kBlack, kWhite, 0xFF336699, 0xFFCC3300, 0xFF00FF66, 0xFFFF0000}, 6},
    {16, {kBlack, kWhite, 0xFF0000FF, 0xFFFF0000, 0xFF08F784}, 3},
    {24, {kBlack, kWhite, 0xFF123456, 0xFFFEDCBA, 0xFF7F8081}, 0},
    {32, {kBlack, kWhite, 0xFF123456, 0xFFFEDCBA, 0xFF7F8081}, 0},
};

struct ProofCase {
    DepthCase depth;
    double frameDuration;
    int64_t units;  // in the time scale 600
};

std::vector<ProofCase> ProofCases() {
    std::vector<ProofCase> cases;
    for (const DepthCase& depth : kDepths)
        for (auto [seconds, units] : {std::pair<double, int64_t>{1.0, 600}, {0.5, 300}, {1.0 / 7, 85}})
            cases.push_back(ProofCase{depth, seconds, units});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ProofCase>& info) {
    return "depth" + std::to_string(info.param.depth.depth) + "_units" + std::to_string(info.param.units);
}

// Frame k: a background of one colour and a square of another that moves.
simhost::Pixels ShapeFrame(const std::vector<uint32_t>& colours, int k) {
    uint32_t back = colours[static_cast<size_t>(k) % colours.size()];
    uint32_t shape = colours[static_cast<size_t>(k + 1) % colours.size()];
    return PixelsOf(kWidth, kHeight, [&](int x, int y) {
        bool inside = x >= 4 + 6 * k && x < 20 + 6 * k && y >= 8 && y < 24;
        return inside ? shape : back;
    });
}

simhost::Pixels RampFrame() {
    return PixelsOf(kWidth, kHeight, [](int x, int) {
        auto level = static_cast<uint32_t>(x * 255 / (kWidth - 1));
        return 0xFF000000 | level << 16 | level << 8 | level;
    });
}

uint32_t Decoded(const std::vector<uint8_t>& rgb, int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
    return 0xFF000000 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

int WorstChannelDifference(const simhost::Pixels& drawn, const std::vector<uint8_t>& rgb) {
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int shift : {16, 8, 0})
                worst = std::max(
                    worst, std::abs(int((drawn.At(x, y) >> shift) & 0xFF) - int((Decoded(rgb, x, y) >> shift) & 0xFF)));
    return worst;
}

int WorstBlockMeanDifference(const simhost::Pixels& drawn, const std::vector<uint8_t>& rgb) {
    int worst = 0;
    for (int by = 0; by < kHeight; by += 8)
        for (int bx = 0; bx < kWidth; bx += 8)
            for (int shift : {16, 8, 0}) {
                int drawnSum = 0, decodedSum = 0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        drawnSum += (drawn.At(x, y) >> shift) & 0xFF;
                        decodedSum += (Decoded(rgb, x, y) >> shift) & 0xFF;
                    }
                worst = std::max(worst, std::abs(drawnSum - decodedSum) / 64);
            }
    return worst;
}

class Proof : public MediaTest, public ::testing::WithParamInterface<ProofCase> {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
    }
};

TEST_P(Proof, FfmpegDecodesEveryFrameAsDrawn) {
#ifdef _WIN32
    GTEST_SKIP() << "ffmpeg runs as an outside program in the linux-i686 builds";
#endif
    const ProofCase& c = GetParam();
    std::vector<simhost::Pixels> frames;
    for (int k = 0; k < 4; ++k) frames.push_back(ShapeFrame(c.depth.colours, k));
    frames.push_back(RampFrame());

    HeldObject movie(NewEditableMovie());
    HeldObject track(simhost::NewInstance("QTPictureMovieTrackZVK"));
    simhost::SetProperty(track, "Depth", Value::Int(c.depth.depth));
    simhost::SetProperty(track, "FrameDuration", Value::Real(c.frameDuration));
    ASSERT_TRUE(simhost::CallMethod(track, "CreateTrack", {Value::Obj(movie), Value::Int(kWidth), Value::Int(kHeight)})
                    .boolean);
    for (const simhost::Pixels& frame : frames) {
        HeldObject picture(simhost::NewPicture(frame));
        simhost::CallMethod(track, "AddPicture", {Value::Obj(picture)});
        ASSERT_EQ(simhost::GetProperty(track, "Lasterror").integer, 0);
    }
    simhost::CallMethod(track, "CloseTrack");
    ASSERT_EQ(simhost::GetProperty(track, "Lasterror").integer, 0);

    std::string path = TestFolder() + ".mov";
    ASSERT_TRUE(SaveMovieFile(static_cast<Movie>(simhost::QuickTimeMovieOf(movie)), path));
    FfmpegReading reading;
    ASSERT_TRUE(ReadWithFfmpeg(path, &reading)) << path;
    EXPECT_EQ(reading.codecTag, "rle ");
    EXPECT_EQ(reading.timeBase, "1/600");
    EXPECT_EQ(reading.width, kWidth);
    EXPECT_EQ(reading.height, kHeight);
    EXPECT_EQ(reading.packetDurations, std::vector<int64_t>(frames.size(), c.units));
    ASSERT_EQ(reading.framesRgb.size(), frames.size());
    for (size_t k = 0; k + 1 < frames.size(); ++k)
        EXPECT_EQ(WorstChannelDifference(frames[k], reading.framesRgb[k]), 0) << "frame " << k;
    EXPECT_LE(WorstBlockMeanDifference(frames.back(), reading.framesRgb.back()), c.depth.rampTolerance) << "the ramp";
    std::printf("depth %d: ramp pixels within %d, 8x8 block means within %d\n", c.depth.depth,
                WorstChannelDifference(frames.back(), reading.framesRgb.back()),
                WorstBlockMeanDifference(frames.back(), reading.framesRgb.back()));
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryAnimationDepth, Proof, ::testing::ValuesIn(ProofCases()), CaseName);

}  // namespace
}  // namespace kivotest
