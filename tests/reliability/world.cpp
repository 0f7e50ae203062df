/*
 * Sets up the QuickTime movies, host objects and files that a reliability scenario works on, and
 * takes them apart in an order that shows whether a handler can still be reached after its owner
 * is gone. BuildWorld fills a World from one fixture; the two Handle functions point an instance's
 * Action event at a plain function that writes into handlerSaw. ControllerActs clears that field,
 * drives the controller and reads the field back, and DismantleWorld calls it between releases.
 * The handlers find their World through g_handling, so they serve one World at a time.
 */
#include "world.h"

#include <cstring>
#include <filesystem>

#include "host_entries.h"
#include "media_test.h"

namespace kivotest {

namespace {

// A null movie gives a null host object, so a fixture that could not be loaded shows up in the
// World as null rather than as an instance without a movie.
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

// Red grows by 16 with x and green by 20 with y, so each pixel differs from its neighbours; the
// largest values, 15 * 16 = 240 and 11 * 20 = 220, still fit their eight bits.
simhost::Pixels TestPixels() {
    simhost::Pixels pixels;
    pixels.width = 16;
    pixels.height = 12;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            pixels.argb.push_back(0xFF000000u | static_cast<uint32_t>(x * 16) << 16 |
                                  static_cast<uint32_t>(y * 20) << 8);
        }
    }
    return pixels;
}

World* g_handling = nullptr;  // handlers are plain functions without context

uint32_t KIVO_CALL StatusHandler(HostObject /*instance*/, HostString message, int32_t /*flags*/) {
    // A null message is written as "nil" because an empty handlerSaw means that the handler was
    // not called.
    if (g_handling != nullptr) g_handling->handlerSaw = message ? simhost::TextOf(message) : "nil";
    return 0;  // the controller proceeds
}

uint32_t KIVO_CALL ActionHandler(HostObject /*instance*/, int32_t /*action*/, HostObject parameter) {
    if (g_handling != nullptr) g_handling->handlerSaw = parameter ? "MemoryBlock" : "nil";
    return 0;
}

}  // namespace

void HandleStatusFilterActions(World& world, HostObject instance) {
    g_handling = &world;
    simhost::SetEventHandler(instance, "Action", reinterpret_cast<void*>(&StatusHandler));
}

void HandleActionFilterActions(World& world, HostObject instance) {
    g_handling = &world;
    simhost::SetEventHandler(instance, "Action", reinterpret_cast<void*>(&ActionHandler));
}

std::string ControllerActs(World& world) {
    if (world.controller == nullptr) return "none";
    std::string reached;
    // Cleared before each of the two actions, so that text left by the first, or by the scenario
    // itself, is not taken for the second.
    world.handlerSaw.clear();
    static char status[] = "Buffering";
    QTSubstituteControllerShowStatus(world.controller, status, kStatusStringIsStreamingStatus);
    if (!world.handlerSaw.empty()) reached = "status";
    world.handlerSaw.clear();
    int16_t volume = 0;
    QTSubstituteControllerPerformAction(world.controller, mcActionGetVolume, &volume);
    if (!world.handlerSaw.empty()) reached += reached.empty() ? "action" : ", action";
    world.handlerSaw.clear();
    return reached.empty() ? "none" : reached;
}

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
    // The controller needs the raw movie and the player needs the controller, so the three are
    // made in this order.
    world.controller = NewController(editable);
    world.player = simhost::NewMoviePlayer(world.controller);
    world.movieItem = simhost::NewFolderItem(world.movieFile);
    simhost::Pixels pixels = TestPixels();
    if (!std::filesystem::exists(world.pictureFile))
        simhost::WritePng(pixels, world.pictureFile);  // the same each time
    world.pictureItem = simhost::NewFolderItem(world.pictureFile);
    world.picture = simhost::NewPicture(pixels);
    world.window = simhost::NewGraphics(120, 60);
}

std::vector<std::string> DismantleWorld(World& world) {
    std::vector<std::string> findings;
    auto controllerActsWithout = [&](const char* gone) {
        std::string reached = ControllerActs(world);
        if (reached != "none") findings.push_back("the controller's " + reached + " reached a handler after " + gone);
    };
    if (world.instanceIsControl) {
        simhost::DestroyControl(world.instance);
    } else {
        simhost::Release(world.instance);
    }
    world.instance = nullptr;
    controllerActsWithout("the instance was released");
    simhost::Release(world.player);
    world.player = nullptr;
    controllerActsWithout("the player was released");
    // Goes after the second check, which still needs it, and before the movies are released, one
    // of which it was made over.
    if (world.controller != nullptr) {
        DisposeMovieController(world.controller);
    }
    for (HostObject object : {world.movie, world.editableMovie, world.sourceMovie, world.movieItem, world.pictureItem,
                              world.picture, world.window}) {
        simhost::Release(object);
    }
    // givenMovie is not disposed here: it records what was handed over, not who owns it.
    if (world.handedMovie != nullptr) DisposeMovie(world.handedMovie);
    for (HostString text : world.texts) simhost::Release(text);
    // Another World may have taken over the handlers since, and then its pointer has to stay.
    if (g_handling == &world) g_handling = nullptr;
    world = World();
    return findings;
}

}  // namespace kivotest
