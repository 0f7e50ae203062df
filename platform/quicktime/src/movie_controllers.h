// Movie controllers: the component of type 'play' that a movie player
// holds. Each instance drives one movie: its current time and selection,
// play options, editing with one level of undo, its bounds with a control bar
// of fixed height, and one action filter that sees every action before the
// controller acts on it.
#ifndef QTS_MOVIE_CONTROLLERS_H
#define QTS_MOVIE_CONTROLLERS_H

#include <stdint.h>

#include <string>

#include "qt_api.h"

namespace qts {

constexpr int16_t kControlBarHeight = 16;

struct ControllerState {
    ComponentInstance self = nullptr;
    Movie movie = nullptr;  // not owned; every use checks that it is still live
    Point origin{0, 0};     // where the movie's box starts
    bool attached = true;
    TimeValue currentTime = 0;
    TimeValue selectionBegin = 0;
    TimeValue selectionDuration = 0;
    Fixed rate = 0;
    bool keysEnabled = false;
    bool playSelection = false;
    bool playEveryFrame = false;
    bool looping = false;
    bool editingEnabled = false;
    MCActionFilterWithRefCon filter = nullptr;
    int32_t refCon = 0;
    std::string statusString;  // the last status string shown
    int32_t statusFlags = 0;
    // What the last edit changed, for MCUndo (which undoes the undo, too).
    struct Edit {
        TimeValue duration, selectionBegin, selectionDuration, currentTime;
    };
    bool canUndo = false;
    Edit beforeLastEdit{};
};

// The state of a live controller, or null.
ControllerState* FindController(MovieController mc);

// An action as the controller performs it: first offered to its filter, then,
// unless the filter answered true, acted on.
ComponentResult PerformControllerAction(ControllerState* state, int16_t action, void* params);

void RegisterMovieControllerComponent();

}  // namespace qts

#endif
