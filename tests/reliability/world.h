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
    HostObject movie = nullptr;            // a Movie
    HostObject editableMovie = nullptr;    // an EditableMovie, the player's
    HostObject sourceMovie = nullptr;      // a second Movie, to paste from
    MovieController controller = nullptr;  // a movie controller
    HostObject player = nullptr;           // a MoviePlayer over editableMovie
    HostObject movieItem = nullptr;        // a FolderItem of the movie file
    HostObject pictureItem = nullptr;      // a FolderItem of a PNG file
    HostObject picture = nullptr;          // a 16 x 12 Picture
    HostObject window = nullptr;           // Graphics that toolbar items sit on

    // Made by a scenario's preparation or call; taken apart with the world.
    HostObject instance = nullptr;  // a class instance (released) or a control (destroyed)
    bool instanceIsControl = false;
    Movie handedMovie = nullptr;    // a movie the host program holds, until a host Movie takes it
    Movie givenMovie = nullptr;     // the movie handed to an opener, whoever holds it now
    int32_t variable = 0;           // an Integer variable passed by reference
    std::string handlerSaw;         // what an event handler of the scenario was given; empty: not called
    std::vector<HostString> texts;  // strings the scenario passed, kept as long as the world
};

// A host string for a call, released with the world (a movie may read a
// string's bytes for as long as it lives).
HostString Text(World& world, const std::string& text);

// folder: where the world may write its files; made when it is missing.
void BuildWorld(World& world, const std::string& folder);
// The instance goes first; while the controller is still there it is made
// to act, once the instance is gone and again once the player is, so that a
// filter left on it shows whether it still reaches anything. Answers what
// was wrong on the way: a handler reached by an instance that is gone.
std::vector<std::string> DismantleWorld(World& world);

// The host program's handlers of the two filter classes' Action events on
// the instance, which write into the world what they were given: the status
// text (or "nil"), or "MemoryBlock" for an action's parameter (or "nil").
void HandleStatusFilterActions(World& world, HostObject instance);
void HandleActionFilterActions(World& world, HostObject instance);

// The controller shows a status string and then performs an action (asking
// for the volume), as QuickTime does while it services the player for the
// host, and answers which of the two reached a handler: "status, action",
// "status", "action" or "none".
std::string ControllerActs(World& world);

// A QuickTime movie of the fixture, made by the substitute alone.
Movie NewFixtureMovie(const std::vector<uint8_t>& bytes);

}  // namespace kivotest

#endif
