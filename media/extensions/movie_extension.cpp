// Methods added to the host's Movie: the visual adjustments, which this
// platform does not have (they read 0.0 and ignore assignments), and a
// movie's own share of QuickTime's processing time.
#include "core/movora.h"
#include "core/quicktime_types.h"
#include "functions/movie_task_poll.h"

namespace movora {

using namespace kivo;

namespace {

float KIVO_CALL NoVisualAdjustment(HostObject /*movie*/) { return 0.0f; }
void KIVO_CALL IgnoreVisualAdjustment(HostObject /*movie*/, float /*value*/) {}

// Each property has getter and setter functions of its own.
float KIVO_CALL GetHue(HostObject movie) { return NoVisualAdjustment(movie); }
void KIVO_CALL SetHue(HostObject movie, float value) { IgnoreVisualAdjustment(movie, value); }
float KIVO_CALL GetSaturation(HostObject movie) { return NoVisualAdjustment(movie); }
void KIVO_CALL SetSaturation(HostObject movie, float value) { IgnoreVisualAdjustment(movie, value); }
float KIVO_CALL GetBrightness(HostObject movie) { return NoVisualAdjustment(movie); }
void KIVO_CALL SetBrightness(HostObject movie, float value) { IgnoreVisualAdjustment(movie, value); }
float KIVO_CALL GetContrast(HostObject movie) { return NoVisualAdjustment(movie); }
void KIVO_CALL SetContrast(HostObject movie, float value) { IgnoreVisualAdjustment(movie, value); }

// A Movie without a QuickTime movie (or a host without the entry) polls all.
void KIVO_CALL MoviePoll(HostObject movie) { MovieTaskPoll(static_cast<qt::Movie>(getMovieMovie(movie))); }

MethodDefinition kMethods[] = {
    {.function = KIVO_FUNCTION(GetHue),
     .setterFunction = KIVO_FUNCTION(SetHue),
     .declaration = "MovieVisualHueZVK as single"},
    {.function = KIVO_FUNCTION(GetSaturation),
     .setterFunction = KIVO_FUNCTION(SetSaturation),
     .declaration = "MovieVisualSaturationZVK as single"},
    {.function = KIVO_FUNCTION(GetBrightness),
     .setterFunction = KIVO_FUNCTION(SetBrightness),
     .declaration = "MovieVisualBrightnessZVK as single"},
    {.function = KIVO_FUNCTION(GetContrast),
     .setterFunction = KIVO_FUNCTION(SetContrast),
     .declaration = "MovieVisualContrastZVK as single"},
    {.function = KIVO_FUNCTION(MoviePoll), .declaration = "MoviePollZVK"},
};

}  // namespace

ClassExtensionDefinition g_movieExtension = {
    .version = kKIVOInterfaceVersion,
    .name = "movie",
    KIVO_METHODS(kMethods),
};

}  // namespace movora
