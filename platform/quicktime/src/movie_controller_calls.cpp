// The documented movie controller calls, each a request by selector to the
// controller, made as _CallComponent makes it (and so counted as one
// operation); and making and disposing of a controller for a movie.
#include <cstring>

#include "components.h"
#include "movie_controllers.h"
#include "movies.h"
#include "operation.h"

namespace {

template <class... Words>
ComponentResult Request(MovieController mc, int16_t selector, Words... words) {
  return qts::Operation(qts::ErrorFamily::kNone, ComponentResult{memFullErr},
                        [&] { return qts::Request(mc, selector, words...); });
}

int32_t PointWord(Point where) {
  int32_t word;
  std::memcpy(&word, &where, sizeof word);
  return word;
}

}  // namespace

QT_API(MovieController) NewMovieController(Movie theMovie, const Rect* movieRect, int32_t someFlags) {
  (void)someFlags;  // the controller's look is not modelled
  return qts::Operation(qts::ErrorFamily::kMovies, MovieController{nullptr}, [&]() -> MovieController {
    ComponentDescription looking{MovieControllerComponentType, 0, 0, 0, 0};
    Component component = qts::FindNext(nullptr, &looking);
    MovieController mc = nullptr;
    OSErr err = !qts::FindMovie(theMovie) ? OSErr{invalidMovie}
                : component              ? qts::OpenInstance(component, &mc)
                                         : OSErr{cantFindHandler};
    Point where{movieRect ? movieRect->top : int16_t{0}, movieRect ? movieRect->left : int16_t{0}};
    if (err == noErr) err = static_cast<OSErr>(qts::Request(mc, kMCSetMovieSelect, theMovie, static_cast<void*>(nullptr), PointWord(where)));
    if (err != noErr && mc) {
      qts::CloseInstance(mc);
      mc = nullptr;
    }
    qts::SetMoviesError(err);
    return mc;
  });
}

QT_API(void) DisposeMovieController(MovieController mc) {
  qts::Accessor([&] {
    if (qts::FindController(mc)) qts::CloseInstance(mc);
  });
}

QT_API(ComponentResult) MCSetMovie(MovieController mc, Movie theMovie, void* movieWindow, Point where) {
  return Request(mc, kMCSetMovieSelect, theMovie, movieWindow, PointWord(where));
}

QT_API(Movie) MCGetIndMovie(MovieController mc, int16_t index) {
  ComponentResult movie = Request(mc, kMCGetIndMovieSelect, index);
  return qts::FindMovie(reinterpret_cast<Movie>(movie)) ? reinterpret_cast<Movie>(movie) : nullptr;
}

QT_API(ComponentResult) MCDoAction(MovieController mc, int16_t action, void* params) {
  return Request(mc, kMCDoActionSelect, action, params);
}

QT_API(ComponentResult) MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefCon blob,
                                                    int32_t refCon) {
  return Request(mc, kMCSetActionFilterWithRefConSelect, reinterpret_cast<void*>(blob), refCon);
}

QT_API(ComponentResult) MCSetControllerAttached(MovieController mc, Boolean attach) {
  return Request(mc, kMCSetControllerAttachedSelect, attach);
}

QT_API(ComponentResult) MCIsControllerAttached(MovieController mc) {
  return Request(mc, kMCIsControllerAttachedSelect);
}

QT_API(ComponentResult) MCGetControllerBoundsRect(MovieController mc, Rect* bounds) {
  return Request(mc, kMCGetControllerBoundsRectSelect, bounds);
}

QT_API(ComponentResult) MCMovieChanged(MovieController mc, Movie m) { return Request(mc, kMCMovieChangedSelect, m); }

QT_API(TimeValue) MCGetCurrentTime(MovieController mc, TimeScale* scale) {
  return Request(mc, kMCGetCurrentTimeSelect, scale);
}

QT_API(ComponentResult) MCIdle(MovieController mc) { return Request(mc, kMCIdleSelect); }

QT_API(ComponentResult) MCEnableEditing(MovieController mc, Boolean enabled) {
  return Request(mc, kMCEnableEditingSelect, enabled);
}

QT_API(int32_t) MCIsEditingEnabled(MovieController mc) { return Request(mc, kMCIsEditingEnabledSelect); }

QT_API(ComponentResult) MCPaste(MovieController mc, Movie srcMovie) { return Request(mc, kMCPasteSelect, srcMovie); }

QT_API(ComponentResult) MCClear(MovieController mc) { return Request(mc, kMCClearSelect); }

QT_API(ComponentResult) MCUndo(MovieController mc) { return Request(mc, kMCUndoSelect); }
