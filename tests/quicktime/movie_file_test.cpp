// Movies read from the fixtures, compared with what ffprobe read from them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "quicktime_test.h"

namespace {

// Runs every TEST_P below once for each name in kMovieFixtures. SetUp loads the file and its
// recorded figures; the tests open the movie by different routes and mostly hand it to
// ExpectMatchesFigures, so all routes are held to the same expectations.
class MovieFileTest : public QuickTimeTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        QuickTimeTest::SetUp();
        bytes_ = ReadFixture(GetParam());
        figures_ = ReadFigures(GetParam());
        ASSERT_FALSE(bytes_.empty());
        // Ties the figures to this very file. If a fixture is replaced without new figures, the
        // test stops here and not in a puzzling mismatch later.
        ASSERT_EQ(figures_["file.size"], std::to_string(bytes_.size()));
    }

    // Opens the fixture through a pointer to bytes_, which must stay unchanged while the movie
    // lives. The caller owns the movie. The checks do not stop the helper, so a failed opening can
    // return null.
    Movie OpenFromPointer(int16_t flags) {
        Handle ref = PointerDataRef(bytes_.data(), static_cast<Size>(bytes_.size()));
        Movie movie = nullptr;
        int16_t id = -1;
        EXPECT_EQ(NewMovieFromDataRef(&movie, flags, &id, ref, PointerDataHandlerSubType), noErr);
        EXPECT_EQ(GetMoviesError(), noErr);
        DisposeHandle(ref);
        return movie;
    }

    // Builds keys such as "streams.stream.0.width". Streams count from 0 while tracks count from
    // 1, hence the i - 1 in the callers. A field that is not there reads as an empty string, as
    // the map adds it on lookup.
    std::string Figure(int stream, const char* field) {
        return figures_["streams.stream." + std::to_string(stream) + "." + field];
    }

    void ExpectMatchesFigures(Movie movie);

    std::vector<uint8_t> bytes_;
    std::map<std::string, std::string> figures_;
};

// Takes the code apart from its highest byte down, so 0x72617720 gives "raw " with its trailing
// space.
std::string FourCCText(OSType code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}

// Compares the movie, then each track, with the figures. A failed ASSERT returns from this
// function only; the calling test goes on to its own checks and disposal.
void MovieFileTest::ExpectMatchesFigures(Movie movie) {
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(GetMovieTimeScale(movie), std::stoi(figures_["movie.time_scale"]));
    double seconds = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    // The two durations may differ by one tick of the movie's time scale, since one is a whole
    // number of ticks and the other a decimal text. At a scale of 600 that is about 0.0017
    // seconds.
    EXPECT_NEAR(seconds, std::stod(figures_["format.duration"]), 1.0 / GetMovieTimeScale(movie));
    // The loop below pairs track i with stream i - 1, so the counts must agree before it starts.
    ASSERT_EQ(GetMovieTrackCount(movie), std::stoi(figures_["format.nb_streams"]));
    for (int32_t i = 1; i <= GetMovieTrackCount(movie); ++i) {
        SCOPED_TRACE("track " + std::to_string(i));
        Media media = GetTrackMedia(GetMovieIndTrack(movie, i));
        std::string timeBase = Figure(i - 1, "time_base");
        EXPECT_EQ("1/" + std::to_string(GetMediaTimeScale(media)), timeBase);
        EXPECT_EQ(std::to_string(GetMediaDuration(media)), Figure(i - 1, "duration_ts"));
        EXPECT_EQ(std::to_string(GetMediaSampleCount(media)), Figure(i - 1, "nb_frames"));
        // Starts empty; the call below sizes the handle to the description it writes.
        Handle description = NewHandle(0);
        GetMediaSampleDescription(media, 1, description);
        ASSERT_EQ(GetMoviesError(), noErr);
        OSType mediaType = 0;
        GetMediaHandlerDescription(media, &mediaType, nullptr, nullptr);
        if (Figure(i - 1, "codec_type") == "video") {
            EXPECT_EQ(mediaType, VideoMediaType);
            ImageDescription image;
            // The description may be longer than the fixed structure, so only a minimum size is
            // required before that part is copied out.
            ASSERT_GE(GetHandleSize(description), static_cast<Size>(sizeof image));
            std::memcpy(&image, *description, sizeof image);
            EXPECT_EQ(FourCCText(image.cType), Figure(i - 1, "codec_tag_string"));
            EXPECT_EQ(std::to_string(image.width), Figure(i - 1, "width"));
            EXPECT_EQ(std::to_string(image.height), Figure(i - 1, "height"));
            Fixed width = 0, height = 0;
            GetTrackDimensions(GetMovieIndTrack(movie, i), &width, &height);
            // Track dimensions are 16.16 fixed numbers, so the shift leaves whole pixels:
            // 0x01400000 becomes 320.
            EXPECT_EQ(width >> 16, image.width);
            EXPECT_EQ(height >> 16, image.height);
        } else {
            // A stream that is not video is taken to be sound, so a fixture with a third kind of
            // track would fail here.
            EXPECT_EQ(mediaType, SoundMediaType);
            SoundDescription sound;
            ASSERT_GE(GetHandleSize(description), static_cast<Size>(sizeof sound));
            std::memcpy(&sound, *description, sizeof sound);
            EXPECT_EQ(FourCCText(sound.dataFormat), Figure(i - 1, "codec_tag_string"));
            EXPECT_EQ(std::to_string(sound.numChannels), Figure(i - 1, "channels"));
            EXPECT_EQ(std::to_string(sound.sampleSize), Figure(i - 1, "bits_per_sample"));
            // The sample rate is 16.16 fixed and unsigned: 0xAC440000 shifts down to 44100.
            EXPECT_EQ(std::to_string(sound.sampleRate >> 16), Figure(i - 1, "sample_rate"));
        }
        DisposeHandle(description);
    }
}

TEST_P(MovieFileTest, APointerDataReferenceReadsTheMovieInPlace) {
    Movie movie = OpenFromPointer(0x501);
    ExpectMatchesFigures(movie);
    // The flags must come back whole, including the bits above newMovieActive, which is the bit
    // that makes the movie active.
    EXPECT_EQ(QTSubstituteMovieFlags(movie), 0x501);
    EXPECT_EQ(QTSubstituteMovieDataRefType(movie), PointerDataHandlerSubType);
    EXPECT_TRUE(GetMovieActive(movie));
    DisposeMovie(movie);
}

TEST_P(MovieFileTest, AHandleDataReferenceReadsTheHandle) {
    Handle data = NewHandleWith(bytes_.data(), static_cast<Size>(bytes_.size()));
    // This kind of reference holds the handle's value, as many bytes as a pointer has, and not the
    // movie's bytes.
    Handle ref = NewHandleWith(&data, sizeof data);
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromDataRef(&movie, 0, nullptr, ref, HandleDataHandlerSubType), noErr);
    ExpectMatchesFigures(movie);
    EXPECT_FALSE(GetMovieActive(movie));
    DisposeMovie(movie);
    DisposeHandle(ref);
    // The data handle goes last, after the movie that reads from it.
    DisposeHandle(data);
}

TEST_P(MovieFileTest, AFileURLReadsTheFile) {
    std::string url = FixtureUrl(GetParam());
    // The added 1 takes in the terminating zero, which is part of a URL reference.
    Handle ref = NewHandleWith(url.c_str(), static_cast<Size>(url.size() + 1));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromDataRef(&movie, newMovieActive, nullptr, ref, URLDataHandlerSubType), noErr);
    ExpectMatchesFigures(movie);
    DisposeMovie(movie);
    DisposeHandle(ref);
}

TEST_P(MovieFileTest, PropertiesNameTheURLAndMakeTheMovieActive) {
    std::string url = FixtureUrl(GetParam());
    CFURLRef cfUrl = CFURLCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(url.data()),
                                          static_cast<CFIndex>(url.size()), kCFStringEncodingASCII, nullptr);
    Boolean active = 1;
    // Two properties that are understood and one that is not. The unknown one gets an error in its
    // own status field while the call as a whole succeeds.
    QTNewMoviePropertyElement properties[] = {
        {kQTPropertyClass_DataLocation, kQTDataLocationPropertyID_CFURL, sizeof cfUrl, &cfUrl, 0},
        {kQTPropertyClass_NewMovieProperty, kQTNewMoviePropertyID_Active, sizeof active, &active, 0},
        {FourCC("zzzz"), FourCC("zzzz"), 0, nullptr, 0},
    };
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromProperties(3, properties, 0, nullptr, &movie), noErr);
    // Released before the movie is examined, so the movie must not depend on the caller's
    // reference to the URL.
    CFRelease(cfUrl);
    EXPECT_EQ(properties[0].propStatus, noErr);
    EXPECT_EQ(properties[2].propStatus, kQTPropertyNotSupportedErr);
    ExpectMatchesFigures(movie);
    EXPECT_TRUE(GetMovieActive(movie));
    DisposeMovie(movie);
}

// Output records that are counted but not given cannot be written: the
// call is refused and makes no movie.
TEST_P(MovieFileTest, CountedOutputPropertiesThatAreNotThereAreRefused) {
    std::string url = FixtureUrl(GetParam());
    CFURLRef cfUrl = CFURLCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(url.data()),
                                          static_cast<CFIndex>(url.size()), kCFStringEncodingASCII, nullptr);
    QTNewMoviePropertyElement location{kQTPropertyClass_DataLocation, kQTDataLocationPropertyID_CFURL, sizeof cfUrl,
                                       &cfUrl, 0};
    // A value that is not null, so the check below proves that the failed call cleared it.
    Movie movie = reinterpret_cast<Movie>(1);
    EXPECT_EQ(NewMovieFromProperties(1, &location, 1, nullptr, &movie), paramErr);
    EXPECT_EQ(movie, nullptr);
    CFRelease(cfUrl);
}

TEST_P(MovieFileTest, AMovieInAHandleIsCopiedAndTheHandleMayGo) {
    Handle data = NewHandleWith(bytes_.data(), static_cast<Size>(bytes_.size()));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromHandle(&movie, data, newMovieActive, nullptr), noErr);
    // Disposing of the handle before the comparison is the point of the test: the movie has to
    // work from its own copy.
    DisposeHandle(data);
    ExpectMatchesFigures(movie);
    DisposeMovie(movie);
}

TEST_P(MovieFileTest, EachSampleIsTheBytesTheFileHoldsForIt) {
    Movie movie = OpenFromPointer(newMovieActive);
    Media media = GetTrackMedia(GetMovieIndTrack(movie, 1));
    Handle sample = NewHandle(0);
    TimeValue time = 0, duration = 0;
    int32_t size = 0;
    // A value the call cannot leave standing unnoticed, since 0 is expected for a key frame.
    int16_t flags = -1;
    ASSERT_EQ(GetMediaSample(media, sample, 0, &size, 0, &time, &duration, nullptr, nullptr, 1, nullptr, &flags),
              noErr);
    EXPECT_EQ(time, 0);
    EXPECT_GT(duration, 0);
    EXPECT_EQ(flags, 0);  // the first frame is a key frame
    ASSERT_EQ(GetHandleSize(sample), size);
    const auto* data = reinterpret_cast<const uint8_t*>(*sample);
    // Looks for the sample's bytes anywhere in the file, so the test needs no knowledge of where
    // the sample is stored.
    auto found = std::search(bytes_.begin(), bytes_.end(), data, data + size);
    EXPECT_NE(found, bytes_.end());
    // Media times run from 0 up to, but not including, the duration, so asking at the duration
    // itself must fail.
    EXPECT_NE(GetMediaSample(media, sample, 0, &size, GetMediaDuration(media), nullptr, nullptr, nullptr, nullptr, 1,
                             nullptr, nullptr),
              noErr);
    DisposeHandle(sample);
    DisposeMovie(movie);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MovieFileTest, ::testing::ValuesIn(kMovieFixtures));

class MovieTest : public QuickTimeTest {};

TEST_F(MovieTest, VolumeIsKeptPerMovie) {
    std::vector<uint8_t> bytes = ReadFixture("animation-with-sound.mov");
    Handle ref = PointerDataRef(bytes.data(), static_cast<Size>(bytes.size()));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromDataRef(&movie, 0, nullptr, ref, PointerDataHandlerSubType), noErr);
    // Volume is an 8.8 fixed number: a new movie starts at 0x100, which is 1.0, and 0x80 is one
    // half.
    EXPECT_EQ(GetMovieVolume(movie), 0x100);
    SetMovieVolume(movie, 0x80);
    EXPECT_EQ(GetMovieVolume(movie), 0x80);
    DisposeMovie(movie);
    EXPECT_EQ(GetMovieVolume(movie), 0);
    EXPECT_EQ(GetMoviesError(), invalidMovie);
    ExpectMisuses(1, "the volume of a disposed movie");
    DisposeHandle(ref);
}

TEST_F(MovieTest, ExtensionsOfTheDataReferenceStayWithTheMovie) {
    std::vector<uint8_t> bytes = ReadFixture("raw-rgb.mov");
    Handle ref = PointerDataRef(bytes.data(), static_cast<Size>(bytes.size()));
    // Two extensions to follow the pointer reference. The first is the file name as a Pascal
    // string, a 5 and five characters. The second starts with a big-endian length of 9 that counts
    // itself: 4 for the length, 4 for "mime" and 1 byte of data.
    const uint8_t kTail[] = {5, 'a', '.', 'm', 'o', 'v', 0, 0, 0, 9, 'm', 'i', 'm', 'e', 0};
    PtrAndHand(kTail, ref, sizeof kTail);
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromDataRef(&movie, 0, nullptr, ref, PointerDataHandlerSubType), noErr);
    char name[16] = {};
    // The 6 counts the length byte and the five characters.
    EXPECT_EQ(QTSubstituteMovieDataRefExtension(movie, kDataRefExtensionFileName, name, sizeof name), 6);
    // The literal is split because a hex escape takes every hex digit that follows; in one piece,
    // the "a" of the name would be read as part of the number.
    EXPECT_STREQ(name,
                 "\x05"
                 "a.mov");
    // With no buffer the call only reports the size. An extension that is present thus gives 1
    // here, and one that is absent gives -1.
    EXPECT_EQ(QTSubstituteMovieDataRefExtension(movie, kDataRefExtensionMIMEType, nullptr, 0), 1);
    EXPECT_EQ(QTSubstituteMovieDataRefExtension(movie, FourCC("none"), nullptr, 0), -1);
    DisposeMovie(movie);
    DisposeHandle(ref);
}

TEST_F(MovieTest, AURLThatIsNotAFileIsNotResolved) {
    const char kUrl[] = "http://example.com/movie.mov";
    Handle ref = NewHandleWith(kUrl, sizeof kUrl);
    Movie movie = reinterpret_cast<Movie>(1);
    EXPECT_EQ(NewMovieFromDataRef(&movie, newMovieActive, nullptr, ref, URLDataHandlerSubType), couldNotResolveDataRef);
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(GetMoviesError(), couldNotResolveDataRef);
    DisposeHandle(ref);
}

}  // namespace
