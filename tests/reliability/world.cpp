#include "world.h"

#include <cstring>
#include <filesystem>

#include "host_entries.h"
#include "media_test.h"

namespace kivotest {

namespace {

HostObject HostMovie(const char* hostClass, Movie quickTimeMovie) {
    if (quickTimeMovie == nullptr) return nullptr;
    HostObject movie = simhost::NewInstance(hostClass);
    simhost::entry::KIVOSetMovieMovie(movie, quickTimeMovie);
    return movie;
}

MovieController NewController(Movie movie) {
    if (movie == nullptr) return nullptr;
    Rect bounds = {0, 0, 120, 160};
    return NewMovieController(movie, &bounds, 0);
}

simhost::Pixels TestPixels() {
    simhost::Pixels pixels;
    pixels.width = 16;
    pixels.height = 12;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            pixels.argb.push_back(0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 20) << 8);
        }
    }
    return pixels;
}

}  // namespace

Movie NewFixtureMovie(const std::vector<uint8_t>& bytes) {
    Handle h = nullptr;
    if (PtrToHand(bytes.data(), &h, static_cast<Size>(bytes.size())) != 0) return nullptr;
    Movie movie = nullptr;
    if (NewMovieFromHandle(&movie, h, 0, nullptr) != 0) movie = nullptr;
    DisposeHandle(h);
    return movie;
}

HostString Text(World& world, const std::string& text) {
    world.texts.push_back(simhost::NewString(text));
    return world.texts.back();
}

void BuildWorld(World& world, const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    world.movieBytes = ReadFixture("animation-rle.mov");
    world.movieFile = FixturePath("animation-rle.mov");
    world.pictureFile = folder + "/picture.png";
    world.movie = HostMovie("Movie", NewFixtureMovie(world.movieBytes));
    Movie editable = NewFixtureMovie(world.movieBytes);
    world.editableMovie = HostMovie("EditableMovie", editable);
    world.sourceMovie = HostMovie("Movie", NewFixtureMovie(world.movieBytes));
    world.controller = NewController(editable);
    world.player = simhost::NewMoviePlayer(world.controller);
    world.movieItem = simhost::NewFolderItem(world.movieFile);
    simhost::Pixels pixels = TestPixels();
    if (!std::filesystem::exists(world.pictureFile)) simhost::WritePng(pixels, world.pictureFile);  // the same each time
    world.pictureItem = simhost::NewFolderItem(world.pictureFile);
    world.picture = simhost::NewPicture(pixels);
    world.window = simhost::NewGraphics(120, 60);
}

void DismantleWorld(World& world) {
    if (world.instanceIsControl) {
        simhost::DestroyControl(world.instance);
    } else {
        simhost::Release(world.instance);
    }
    world.instance = nullptr;
    simhost::Release(world.player);
    if (world.controller != nullptr) {
        DisposeMovieController(world.controller);
    }
    for (HostObject object : {world.movie, world.editableMovie, world.sourceMovie, world.movieItem,
                              world.pictureItem, world.picture, world.window}) {
        simhost::Release(object);
    }
    if (world.handedMovie != nullptr) DisposeMovie(world.handedMovie);
    for (HostString text : world.texts) simhost::Release(text);
    world = World();
}

}  // namespace kivotest
