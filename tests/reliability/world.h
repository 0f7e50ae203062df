// What the reliability scenarios work on: real movies, a movie player with a
// controller, files, a picture and a window, all made before any failure is
// armed and without the plug-ins' help (so that a plug-in missing a host
// entry still meets the same world), and all taken apart afterwards.
#ifndef KIVO_TESTS_RELIABILITY_WORLD_H
#define KIVO_TESTS_RELIABILITY_WORLD_H

#include <string>
#include <vector>

#include "qt_api.h"
#include "simulated_host.h"

namespace kivotest {

struct World {
    std::vector<uint8_t> movieBytes;  // the fixture the movies are made of
    std::string movieFile, pictureFile;
    HostObject movie = nullptr;          // a Movie
    HostObject editableMovie = nullptr;  // an EditableMovie, the player's
    HostObject sourceMovie = nullptr;    // a second Movie, to paste from
    MovieController controller = nullptr;  // a movie controller
    HostObject player = nullptr;         // a MoviePlayer over editableMovie
    HostObject movieItem = nullptr;      // a FolderItem of the movie file
    HostObject pictureItem = nullptr;    // a FolderItem of a PNG file
    HostObject picture = nullptr;        // a 16 x 12 Picture
    HostObject window = nullptr;         // Graphics that toolbar items sit on

    // Made by a scenario's preparation or call; taken apart with the world.
    HostObject instance = nullptr;  // a class instance (released) or a control (destroyed)
    bool instanceIsControl = false;
    Movie handedMovie = nullptr;    // a movie the host program holds, until a host Movie takes it
    std::string handlerSaw;         // what an event handler of the scenario received
    std::vector<HostString> texts;  // strings the scenario passed, kept as long as the world
};

// A host string for a call, released with the world (a movie may read a
// string's bytes for as long as it lives).
HostString Text(World& world, const std::string& text);

// folder: where the world may write its files; made when it is missing.
void BuildWorld(World& world, const std::string& folder);
void DismantleWorld(World& world);

// A QuickTime movie of the fixture, made by the substitute alone.
Movie NewFixtureMovie(const std::vector<uint8_t>& bytes);


}  // namespace kivotest

#endif
