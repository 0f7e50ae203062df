// Random sequences of calls of everything the two plug-ins registered, with
// random arguments, host settings and host objects, host programs' event
// handlers that act in their turn, a movie controller acting for QuickTime,
// and failures armed underneath; everything made is released at the end.
//
// Inputs the caller must get right are never made up: OpenMovieHandleZVK's
// and OpenEditableMovieHandleZVK's integer is a real movie (or 0), the
// MemoryBlock opener's offset and size lie inside the block (or the size is
// 0 or negative), QTPictureMovieTrackZVK's TrackHandle and MediaHandle,
// which a host program could overwrite, are never written, nor its Movie
// while it holds a track of that movie, and QTComponentInformationZVK's ID
// is written only with 0 or a component QuickTime lists.
#ifndef KIVO_FUZZ_PLUGIN_CALLS_H
#define KIVO_FUZZ_PLUGIN_CALLS_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registrations.h"

namespace fuzz {

// What the calls use from outside: a movie file and its bytes, a picture
// file and a folder of the process's own.
struct Fixtures {
    std::vector<uint8_t> movie;
    std::string movieFile, pictureFile, workFolder;
};

// Calls until the input is used up (or a number of steps is reached), then
// releases everything it made.
void MakeCalls(FuzzedDataProvider& in, const Registered& registered, const Fixtures& fixtures);

// The controller actions the calls make QuickTime perform, and the texts
// they choose from: for the dictionary.
std::vector<int16_t> ControllerActions();
std::vector<std::string> ChosenWords();

}  // namespace fuzz

#endif
