// Offscreen worlds, CopyBits, the image compressors, and movies made and
// saved from compressed images, read back by this QuickTime's own reader.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quicktime_test.h"

namespace {

const int kDepths[] = {1, 2, 4, 8, 16, 24, 32};

// The top two bits of rowBytes are flags, the highest marking a pixel map. They must be masked off
// before the value is used as a distance between rows.
int32_t RowBytes(PixMapHandle pm) { return (*pm)->rowBytes & 0x3FFF; }

// A world's own bit map, as a QuickTime for Windows client hands it to
// CopyBits: the port's bit map at byte 2.
const BitMap* PortBits(GWorldPtr world) { return &reinterpret_cast<const GrafPort*>(world)->portBits; }

// The parameter is the pixel depth in bits.
class Worlds : public QuickTimeTest, public ::testing::WithParamInterface<int> {};

TEST_P(Worlds, HaveRealPixelsAndADeviceContextWhereGdiCanDraw) {
    Rect bounds{10, 20, 30, 57};  // 20 rows of 37 pixels, not at the origin
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, static_cast<int16_t>(GetParam()), &bounds, nullptr, nullptr, 0), noErr);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveGWorlds), 1);
    PixMapHandle pm = GetGWorldPixMap(world);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ((*pm)->pixelSize, GetParam());
    EXPECT_EQ((*pm)->bounds.left, 20);
    EXPECT_EQ((*pm)->rowBytes & 0xC000, 0x8000) << "a pixel map";
    // Rows are padded to whole groups of 4 bytes. At depth 24, 37 pixels take 111 bytes, so a row
    // has at least 112.
    EXPECT_EQ(RowBytes(pm) % 4, 0);
    EXPECT_GE(RowBytes(pm) * 8, 37 * GetParam());
    // Depths up to 8 hold indexes and need a colour table; deeper pixels carry their colours
    // themselves.
    EXPECT_EQ((*pm)->pmTable != nullptr, GetParam() <= 8);
    EXPECT_EQ(GetPortHDC(world) != nullptr, GetParam() >= 24);
    // A colour port: its pixel map's handle at byte 2, the top two bits of the
    // version word after it set, and its rectangle at byte 16.
    const auto* port = reinterpret_cast<const uint8_t*>(world);
    PixMapHandle held;
    std::memcpy(&held, port + 2, sizeof held);
    EXPECT_EQ(held, pm);
    // The version word is little-endian at bytes 6 and 7, after a 4-byte handle, so its top bits
    // lie in byte 7.
    EXPECT_EQ((port[7] & 0xC0), 0xC0);
    Rect portRect;
    std::memcpy(&portRect, port + 16, sizeof portRect);
    EXPECT_EQ(portRect.left, 20);
    EXPECT_EQ(portRect.bottom, 30);
    EXPECT_TRUE(LockPixels(pm));
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveLockedPixMaps), 1);
    UnlockPixels(pm);
    DisposeGWorld(world);
    EXPECT_EQ(GetGWorldPixMap(world), nullptr) << "a disposed world is not followed";
    ExpectMisuses(1, "a disposed world is no world");
}

INSTANTIATE_TEST_SUITE_P(Depths, Worlds, ::testing::ValuesIn(kDepths));

TEST_F(QuickTimeTest, NewGWorldRefusesWhatIsNoWorld) {
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    // Each rectangle breaks one rule: no height, edges the wrong way round, or rows too long. At
    // 32 bits, 5000 pixels need 20000 bytes, more than the 16383 that the 14 usable bits of
    // rowBytes can hold.
    Rect frame{0, 0, 8, 8}, empty{0, 0, 0, 8}, inverted{8, 8, 0, 0}, tooWide{0, 0, 2, 5000};
    EXPECT_EQ(NewGWorld(&world, 3, &frame, nullptr, nullptr, 0), cDepthErr);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(NewGWorld(&world, 40, &frame, nullptr, nullptr, 0), cDepthErr);
    EXPECT_EQ(NewGWorld(&world, 32, &empty, nullptr, nullptr, 0), paramErr);
    EXPECT_EQ(NewGWorld(&world, 32, &inverted, nullptr, nullptr, 0), paramErr);
    EXPECT_EQ(NewGWorld(&world, 32, &tooWide, nullptr, nullptr, 0), paramErr);
    EXPECT_EQ(NewGWorld(&world, 32, nullptr, nullptr, nullptr, 0), paramErr);
    // None of the refused calls may leave a world behind.
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveGWorlds), 0);
}

// Makes a world of the given depth filled with repeatable noise, by filling a 32-bit world and
// letting CopyBits convert it. The frame must begin at 0, 0, because the loop counts rows from 0
// to the bottom edge. The caller disposes of the result.
GWorldPtr NoiseWorld(int depth, const Rect& frame) {
    GWorldPtr source = nullptr, world = nullptr;
    EXPECT_EQ(NewGWorld(&source, 32, &frame, nullptr, nullptr, 0), noErr);
    EXPECT_EQ(NewGWorld(&world, static_cast<int16_t>(depth), &frame, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(source);
    // The fixed seed gives the same pixels on each run. The arithmetic is unsigned, so it wraps
    // without harm, and each byte is taken from bits 16 to 23 of the state.
    uint32_t seed = 12345;
    for (int y = 0; y < frame.bottom; ++y)
        for (int x = 0; x < RowBytes(pm); ++x) {
            seed = seed * 1103515245 + 12345;
            GetPixBaseAddr(pm)[y * RowBytes(pm) + x] = static_cast<char>(seed >> 16);
        }
    CopyBits(PortBits(source), PortBits(world), &frame, &frame, srcCopy, nullptr);
    DisposeGWorld(source);
    return world;
}

struct CodecDepth {
    OSType codec;
    int depth;
};

class Compressors : public QuickTimeTest, public ::testing::WithParamInterface<CodecDepth> {};

// Noise is the worst case: every run is a single pixel.
TEST_P(Compressors, NeverWritePastTheSizeTheyAnnounce) {
    // 61 is odd, so at the shallow depths a row ends inside a byte: 61 pixels of 1 bit take 7
    // bytes and 5 bits.
    Rect frame{0, 0, 13, 61};
    GWorldPtr world = NoiseWorld(GetParam().depth, frame);
    PixMapHandle pm = GetGWorldPixMap(world);
    int32_t most = 0;
    ASSERT_EQ(GetMaxCompressionSize(pm, &frame, static_cast<int16_t>(GetParam().depth), codecNormalQuality,
                                    GetParam().codec, nullptr, &most),
              noErr);
    // The 256 bytes beyond the announced size are a guard area. Any of them that no longer holds
    // 0x5A shows a write past the limit.
    std::vector<char> buffer(static_cast<size_t>(most) + 256, '\x5A');
    // Four bytes are only a start; compressing resizes the handle to the whole description, which
    // idSize must match.
    Handle desc = NewHandle(4);
    ASSERT_EQ(CompressImage(pm, &frame, codecNormalQuality, GetParam().codec,
                            reinterpret_cast<ImageDescriptionHandle>(desc), buffer.data()),
              noErr);
    auto* d = reinterpret_cast<ImageDescription*>(*desc);
    EXPECT_GT(d->dataSize, 0);
    EXPECT_LE(d->dataSize, most);
    for (size_t i = static_cast<size_t>(most); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x5A') << i;
    EXPECT_EQ(d->cType, GetParam().codec);
    EXPECT_EQ(d->depth, GetParam().depth);
    EXPECT_EQ(d->width, 61);
    EXPECT_EQ(d->clutID, GetParam().depth <= 8 ? 0 : -1);
    EXPECT_EQ(d->idSize, GetHandleSize(desc));
    // A buffer that is a handle smaller than the worst case is never overrun.
    Handle small = NewHandle(most / 2);
    // The size limit is not passed to the call. It has to recognise the address as the start of a
    // handle and use that handle's size, here half the worst case.
    EXPECT_EQ(CompressImage(pm, &frame, codecNormalQuality, GetParam().codec,
                            reinterpret_cast<ImageDescriptionHandle>(desc), *small),
              codecErr);
    DisposeHandle(small);
    DisposeHandle(desc);
    DisposeGWorld(world);
}

// Crosses both codecs with the seven depths, which makes 14 cases.
std::vector<CodecDepth> AllCodecDepths() {
    std::vector<CodecDepth> cases;
    for (OSType codec : {kAnimationCodecType, kRawCodecType})
        for (int depth : kDepths) cases.push_back(CodecDepth{codec, depth});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, Compressors, ::testing::ValuesIn(AllCodecDepths()));

TEST_F(QuickTimeTest, CompressionRefusesWhatItCannotDo) {
    // The world is 8 by 8; "outside" goes one row below it, and "empty" has no area at all.
    Rect frame{0, 0, 8, 8}, outside{0, 0, 9, 8}, empty{0, 0, 0, 0};
    GWorldPtr world = NoiseWorld(32, frame);
    PixMapHandle pm = GetGWorldPixMap(world);
    int32_t size = 0;
    EXPECT_EQ(GetMaxCompressionSize(pm, &frame, 32, 0, FourCC("zzzz"), nullptr, &size), noCodecErr);
    EXPECT_EQ(GetMaxCompressionSize(pm, &frame, 12, 0, kAnimationCodecType, nullptr, &size), cDepthErr);
    EXPECT_EQ(GetMaxCompressionSize(pm, &empty, 32, 0, kAnimationCodecType, nullptr, &size), paramErr);
    EXPECT_EQ(GetMaxCompressionSize(pm, &outside, 32, 0, kAnimationCodecType, nullptr, &size), paramErr);
    Handle desc = NewHandle(4), data = NewHandle(4096);
    EXPECT_EQ(
        CompressImage(pm, &outside, 0, kAnimationCodecType, reinterpret_cast<ImageDescriptionHandle>(desc), *data),
        paramErr);
    EXPECT_EQ(
        CompressImage(nullptr, &frame, 0, kAnimationCodecType, reinterpret_cast<ImageDescriptionHandle>(desc), *data),
        paramErr);
    DisposeHandle(desc);
    DisposeHandle(data);
    DisposeGWorld(world);
}

// Copying into a rectangle that reaches past the destination world writes
// only the part inside it.
TEST_F(QuickTimeTest, CopyBitsStaysInsideBothWorlds) {
    Rect small{0, 0, 4, 4}, large{0, 0, 16, 16};
    GWorldPtr from = NoiseWorld(32, large), to = nullptr;
    ASSERT_EQ(NewGWorld(&to, 8, &small, nullptr, nullptr, 0), noErr);
    // Spans 32 by 32 on both sides, so nothing is scaled while both worlds are overrun. Only rows
    // and columns 0 to 3 of the destination can be written.
    Rect reaching{-8, -8, 24, 24};
    CopyBits(PortBits(from), PortBits(to), &reaching, &reaching, ditherCopy, nullptr);
    EXPECT_EQ(QDError(), noErr);
    CopyBits(reinterpret_cast<const BitMap*>(*GetGWorldPixMap(from)),
             reinterpret_cast<const BitMap*>(*GetGWorldPixMap(to)), &small, &small, srcCopy, nullptr);
    EXPECT_EQ(QDError(), noErr) << "a world's pixel map is its bit map too";
    // A Rect's address is passed as if it were a bit map, to show that the call checks what it is
    // given.
    CopyBits(PortBits(from), reinterpret_cast<const BitMap*>(&small), &small, &small, srcCopy, nullptr);
    EXPECT_EQ(QDError(), paramErr) << "a bit map that is no world's is refused";
    DisposeGWorld(from);
    DisposeGWorld(to);
}

TEST_F(QuickTimeTest, AMovieMadeOfSamplesIsSavedAndReadBack) {
    Rect frame{0, 0, 8, 16};
    GWorldPtr world = NoiseWorld(24, frame);
    PixMapHandle pm = GetGWorldPixMap(world);
    int32_t most = 0;
    ASSERT_EQ(GetMaxCompressionSize(pm, &frame, 24, 0, kAnimationCodecType, nullptr, &most), noErr);
    Handle data = NewHandle(most), desc = NewHandle(4);
    ASSERT_EQ(CompressImage(pm, &frame, 0, kAnimationCodecType, reinterpret_cast<ImageDescriptionHandle>(desc), *data),
              noErr);
    Movie movie = NewMovie(0);
    // Width comes first here, 16 and then 8, while the frame above lists its edges with the height
    // before the width.
    Track track = NewMovieTrack(movie, FixRatio(16, 1), FixRatio(8, 1), 0);
    // The media counts in ninetieths of a second, unlike the movie, so the later checks also cover
    // the conversion between time scales.
    Media media = NewTrackMedia(track, VideoMediaType, 90, nullptr, 0);
    ASSERT_EQ(BeginMediaEdits(media), noErr);
    int32_t size = reinterpret_cast<ImageDescription*>(*desc)->dataSize;
    TimeValue at = -1;
    for (TimeValue duration : {30, 30, 45})
        ASSERT_EQ(AddMediaSample(media, data, 0, static_cast<uint32_t>(size), duration, desc, 1, 0, &at), noErr);
    // The call reports where each sample begins, and the last one follows two of 30 units: 30 + 30
    // = 60.
    EXPECT_EQ(at, 60);
    // The data handle is "most" bytes long, so one byte more reaches past its end. The next line
    // tries a sample that lasts no time. Neither may be added, as the count of 3 below confirms.
    EXPECT_EQ(AddMediaSample(media, data, 0, static_cast<uint32_t>(most + 1), 30, desc, 1, 0, nullptr), paramErr);
    EXPECT_EQ(AddMediaSample(media, data, 0, static_cast<uint32_t>(size), 0, desc, 1, 0, nullptr), paramErr);
    ASSERT_EQ(EndMediaEdits(media), noErr);
    EXPECT_EQ(GetMediaSampleDescriptionCount(media), 1) << "the images share one description";
    // Samples become part of the movie only when the media is inserted into the track. Here all of
    // it goes in at time 0 and at rate 1.0.
    ASSERT_EQ(InsertMediaIntoTrack(track, 0, 0, GetMediaDuration(media), 0x10000), noErr);
    // 105 units at 90 a second are 700 units at the movie's 600 a second.
    EXPECT_EQ(GetMovieDuration(movie), 105 * 600 / 90);
    Handle file = NewHandle(0);
    // The reference carries the handle's value, so the saved movie is written into "file", which
    // grows from nothing.
    Handle ref = NewHandleWith(&file, sizeof file);
    Movie saved = FlattenMovieDataToDataRef(movie, flattenAddMovieToDataFork, ref, HandleDataHandlerSubType, 0,
                                            smSystemScript, 0);
    ASSERT_NE(saved, nullptr) << GetMoviesError();
    // The file holds the three samples and the movie's description of them, so it must be larger
    // than the samples alone.
    EXPECT_GT(GetHandleSize(file), size * 3);
    Media read = GetTrackMedia(GetMovieIndTrack(saved, 1));
    EXPECT_EQ(GetMediaSampleCount(read), 3);
    EXPECT_EQ(GetMediaTimeScale(read), 90);
    EXPECT_EQ(GetMediaDuration(read), 105);
    EXPECT_EQ(GetMovieDuration(saved), GetMovieDuration(movie));
    Handle sample = NewHandle(0);
    // Time 70 falls inside the third sample, which runs from 60 to 105, so the lookup must find a
    // sample by a time within it and not just by its start.
    ASSERT_EQ(GetMediaSample(read, sample, 0, nullptr, 70, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
              noErr);
    EXPECT_EQ(GetHandleSize(sample), size);
    EXPECT_EQ(std::memcmp(*sample, *data, static_cast<size_t>(size)), 0);
    for (Handle h : {sample, ref, file, data, desc}) DisposeHandle(h);
    DisposeMovie(saved);
    DisposeMovie(movie);
    DisposeGWorld(world);
}

}  // namespace
