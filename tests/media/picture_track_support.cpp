#include "picture_track_support.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kivotest {

simhost::Pixels PixelsOf(int width, int height, const std::function<uint32_t(int x, int y)>& argb) {
    simhost::Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.argb.push_back(argb(x, y));
    return pixels;
}

HostObject NewPictureOf(int width, int height, const std::function<uint32_t(int x, int y)>& argb) {
    return simhost::NewPicture(PixelsOf(width, height, argb));
}

HostObject NewEditableMovie() {
    using SetMovieMovie = void(KIVO_CALL*)(HostObject, void*);
    HostObject movie = simhost::NewInstance("EditableMovie");
    auto set = reinterpret_cast<SetMovieMovie>(simhost::Resolver()("KIVOSetMovieMovie"));
    set(movie, NewMovie(0));
    return movie;
}

bool SaveMovieFile(Movie movie, const std::string& path) {
    std::string url = "file://" + std::string(path[0] == '/' ? "" : "/") + path;
    Handle ref = nullptr;
    if (PtrToHand(url.c_str(), &ref, static_cast<Size>(url.size() + 1)) != noErr) return false;
    Movie saved = FlattenMovieDataToDataRef(movie, flattenAddMovieToDataFork, ref, URLDataHandlerSubType, 0,
                                            smSystemScript, createMovieFileDeleteCurFile);
    DisposeHandle(ref);
    if (saved == nullptr) return false;
    DisposeMovie(saved);
    return true;
}

namespace {

bool Run(const std::string& command, std::string* output) {
#ifdef _WIN32
    (void)command;
    (void)output;
    return false;
#else
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    return pclose(pipe) == 0;
#endif
}

std::string Value(const std::string& text, const std::string& key) {
    size_t at = text.find(key + "=");
    if (at == std::string::npos) return "";
    size_t end = text.find_first_of("\n|", at);
    return text.substr(at + key.size() + 1, end - at - key.size() - 1);
}

}  // namespace

bool ReadWithFfmpeg(const std::string& path, FfmpegReading* reading) {
    std::string stream, packets, frames;
    if (!Run("ffprobe -v error -select_streams v:0 -show_entries stream=codec_tag_string,width,height,time_base "
             "-of default=noprint_wrappers=1 '" +
                 path + "'",
             &stream))
        return false;
    reading->codecTag = Value(stream, "codec_tag_string");
    reading->width = std::atoi(Value(stream, "width").c_str());
    reading->height = std::atoi(Value(stream, "height").c_str());
    reading->timeBase = Value(stream, "time_base");
    if (!Run("ffprobe -v error -select_streams v:0 -show_entries packet=duration -of csv=p=0 '" + path + "'", &packets))
        return false;
    std::istringstream lines(packets);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) reading->packetDurations.push_back(std::atoll(line.c_str()));
    if (!Run("ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt rgb24 -vsync passthrough -", &frames))
        return false;
    size_t frameBytes = static_cast<size_t>(reading->width) * reading->height * 3;
    if (frameBytes == 0) return false;
    for (size_t at = 0; at + frameBytes <= frames.size(); at += frameBytes)
        reading->framesRgb.emplace_back(frames.begin() + static_cast<long>(at),
                                        frames.begin() + static_cast<long>(at + frameBytes));
    return true;
}

}  // namespace kivotest
