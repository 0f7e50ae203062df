// What the picture-track and component tests share: host pictures of known
// pixels, a host EditableMovie over a new QuickTime movie, a movie saved as a
// file, and ffmpeg's reading of one (linux-i686 only: the outside programs
// are run there).
#ifndef KIVO_TESTS_PICTURE_TRACK_SUPPORT_H
#define KIVO_TESTS_PICTURE_TRACK_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "media_test.h"

namespace kivotest {

simhost::Pixels PixelsOf(int width, int height, const std::function<uint32_t(int x, int y)>& argb);
HostObject NewPictureOf(int width, int height, const std::function<uint32_t(int x, int y)>& argb);
// A new host EditableMovie standing for a new, empty QuickTime movie.
HostObject NewEditableMovie();
// Saves the movie as a self-contained movie file; false when QuickTime
// does not.
bool SaveMovieFile(Movie movie, const std::string& path);

struct FfmpegReading {
    std::string codecTag;
    int width = 0, height = 0;
    std::vector<int64_t> packetDurations;  // in the stream's time base
    std::string timeBase;
    std::vector<std::vector<uint8_t>> framesRgb;  // decoded, R G B per pixel, top row first
};
// False when ffprobe or ffmpeg cannot read the file.
bool ReadWithFfmpeg(const std::string& path, FfmpegReading* reading);

}  // namespace kivotest

#endif
