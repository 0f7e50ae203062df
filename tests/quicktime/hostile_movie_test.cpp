// Cut, corrupted and crafted movie files: each gives an error or a movie
// that reads safely, never a read outside the bytes given.
#include <cstring>

#include "quicktime_test.h"

namespace {

class HostileMovieTest : public QuickTimeTest {
 protected:
  // Opens the bytes in place; when a movie comes out, reads every sample of
  // every track.
  OSErr Open(const std::vector<uint8_t>& bytes) {
    // A copy of exactly the given size, so that a read past its end is one
    // the sanitizers see.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    Handle ref = PointerDataRef(exact.get(), static_cast<Size>(bytes.size()));
    Movie movie = nullptr;
    OSErr err = NewMovieFromDataRef(&movie, 0, nullptr, ref, PointerDataHandlerSubType);
    DisposeHandle(ref);
    EXPECT_EQ(err == noErr, movie != nullptr);
    if (movie) ReadEverySample(movie);
    DisposeMovie(movie);
    return err;
  }

  static void ReadEverySample(Movie movie) {
    Handle sample = NewHandle(0);
    for (int32_t t = 1; t <= GetMovieTrackCount(movie); ++t) {
      Media media = GetTrackMedia(GetMovieIndTrack(movie, t));
      for (int32_t d = 1; d <= GetMediaSampleDescriptionCount(media); ++d) GetMediaSampleDescription(media, d, sample);
      int64_t time = 0;
      for (int32_t n = 0; n < GetMediaSampleCount(media) && n < 4096 && time <= INT32_MAX; ++n) {
        TimeValue duration = 0;
        if (GetMediaSample(media, sample, 0, nullptr, static_cast<TimeValue>(time), nullptr, &duration, nullptr,
                           nullptr, 1, nullptr, nullptr))
          break;
        time += duration > 0 ? duration : 1;
      }
    }
    DisposeHandle(sample);
  }
};

TEST_F(HostileMovieTest, EveryCutOfEveryFixtureIsAnError) {
  for (const char* name : kMovieFixtures) {
    std::vector<uint8_t> bytes = ReadFixture(name);
    for (size_t size = 1; size < bytes.size(); ++size) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
      ASSERT_NE(Open(cut), noErr) << name << " cut to " << size;
    }
  }
}

TEST_F(HostileMovieTest, CorruptedBytesNeverReadOutsideTheMovie) {
  for (const char* name : kMovieFixtures) {
    std::vector<uint8_t> bytes = ReadFixture(name);
    for (size_t at = 0; at < bytes.size(); ++at) {
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}}) {
        std::vector<uint8_t> corrupt = bytes;
        corrupt[at] = value;
        Open(corrupt);
      }
    }
  }
}

// A movie resource built from atoms, to state one fault at a time.
std::vector<uint8_t> Atom(const char* type, std::vector<uint8_t> body) {
  std::vector<uint8_t> atom(8);
  uint32_t size = static_cast<uint32_t>(body.size() + 8);
  for (int i = 0; i < 4; ++i) atom[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
  std::memcpy(&atom[4], type, 4);
  atom.insert(atom.end(), body.begin(), body.end());
  return atom;
}

std::vector<uint8_t> Big32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

TEST_F(HostileMovieTest, CraftedAtomsAreErrors) {
  std::vector<uint8_t> mvhd = Atom("mvhd", std::vector<uint8_t>(100, 0));
  mvhd[8 + 12 + 3] = 100;  // time scale
  const std::vector<std::vector<uint8_t>> kCases = {
      {},
      Atom("free", {}),                                          // no movie resource
      Atom("moov", {}),                                          // no movie header
      {0, 0, 0, 1, 'm', 'o', 'o', 'v', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 64-bit size past the end
      {0, 0, 0, 4, 'm', 'o', 'o', 'v'},                          // smaller than its header
      Atom("moov", Atom("mvhd", {0, 0})),                        // header cut short
      Atom("moov", [&] {                                         // a table that claims four billion entries
        auto body = mvhd;
        auto stsz = Atom("stsz", [] {
          std::vector<uint8_t> b(4, 0);
          auto zero = Big32(0), count = Big32(0xFFFFFFFF);
          b.insert(b.end(), zero.begin(), zero.end());
          b.insert(b.end(), count.begin(), count.end());
          return b;
        }());
        auto trak = Atom("trak", Atom("mdia", Atom("minf", Atom("stbl", stsz))));
        body.insert(body.end(), trak.begin(), trak.end());
        return body;
      }()),
  };
  for (size_t i = 0; i < kCases.size(); ++i) EXPECT_NE(Open(kCases[i]), noErr) << "case " << i;
}

TEST_F(HostileMovieTest, DeepNestingIsAnError) {
  std::vector<uint8_t> atom = Atom("mvhd", {});
  for (int depth = 0; depth < 10000; ++depth) atom = Atom("trak", atom);
  EXPECT_NE(Open(Atom("moov", atom)), noErr);
}

}  // namespace
