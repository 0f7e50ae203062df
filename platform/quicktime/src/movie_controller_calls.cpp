// Making and disposing of a movie controller for a movie; the controller
// calls themselves are component calls (movie_controllers.cpp answers them).
#include <cstring>

#include "components.h"
#include "movie_controllers.h"
#include "movies.h"
#include "operation.h"

namespace {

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
                    : component               ? qts::OpenInstance(component, &mc)
                                              : OSErr{cantFindHandler};
        Point where{movieRect ? movieRect->top : int16_t{0}, movieRect ? movieRect->left : int16_t{0}};
        if (err == noErr)
            err = static_cast<OSErr>(
                qts::Request(mc, kMCSetMovieSelect, theMovie, static_cast<void*>(nullptr), PointWord(where)));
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
