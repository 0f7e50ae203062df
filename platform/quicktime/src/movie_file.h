// Reading QuickTime movie files: the atoms of the movie resource ('moov') and
// the sample tables of its tracks. The reader trusts nothing it reads: every
// size, count and offset is checked against what holds it, and a file that
// does not hold together gives an error.
#ifndef QTS_MOVIE_FILE_H
#define QTS_MOVIE_FILE_H

#include <stdint.h>

#include <deque>
#include <vector>

#include "byte_source.h"
#include "qt_api.h"

namespace qts {

struct SampleEntry {
    uint64_t offset;
    uint32_t size;
    TimeValue time;  // media time at which it starts
    TimeValue duration;
    uint32_t descriptionIndex;  // 1-based
    bool sync;
};

struct SampleDescriptionEntry {
    OSType format;
    // The whole entry as the file holds it (big-endian), header included.
    std::vector<uint8_t> bytes;
};

struct MediaInfo {
    TimeScale timeScale = 0;
    TimeValue duration = 0;
    int16_t language = 0;
    OSType handlerType = 0;  // 'vide', 'soun', ...
    OSType handlerManufacturer = 0;
    std::vector<uint8_t> handlerName;  // length-prefixed
    std::vector<SampleDescriptionEntry> descriptions;
    std::vector<SampleEntry> samples;
};

struct TrackInfo {
    int32_t id = 0;
    uint32_t flags = 0;
    TimeValue duration = 0;
    int16_t volume = 0;
    Fixed width = 0;
    Fixed height = 0;
    MediaInfo media;
};

struct MovieInfo {
    TimeScale timeScale = 0;
    TimeValue duration = 0;
    Fixed preferredRate = 0;
    int16_t preferredVolume = 0;
    std::deque<TrackInfo> tracks;  // a track added later leaves the others in place
};

// noMovieFound when the bytes hold no movie resource, invalidMovie when it
// (or a table in it) is malformed.
OSErr ReadMovieFile(const ByteSource& source, MovieInfo* movie);

}  // namespace qts

#endif
