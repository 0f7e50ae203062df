// The movie controller component: its routines, one per selector, and the
// actions it acts on, one per action number.
#include "movie_controllers.h"

#include <algorithm>
#include <cstring>

#include "components.h"
#include "movies.h"

namespace qts {
namespace {

constexpr int32_t kControllerVersion = 0x00070000;

ControllerState* StateOf(Handle storage) { return reinterpret_cast<ControllerState*>(storage); }

MovieRecord* MovieOf(const ControllerState& state) { return state.movie ? FindMovie(state.movie) : nullptr; }

TimeValue Duration(const ControllerState& state) {
    MovieRecord* movie = MovieOf(state);
    return movie ? movie->info.duration : 0;
}

TimeValue Clamp(int64_t value, TimeValue low, TimeValue high) {
    return static_cast<TimeValue>(std::min<int64_t>(std::max<int64_t>(value, low), high));
}

// A time record's value in the movie's own time scale.
int64_t InMovieScale(const ControllerState& state, const TimeRecord& time) {
    int64_t value =
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(time.valueHigh)) << 32) | time.valueLow);
    MovieRecord* movie = MovieOf(state);
    if (!movie || time.scale <= 0 || time.scale == movie->info.timeScale) return value;
    return value * movie->info.timeScale / time.scale;
}

void PutTime(const ControllerState& state, TimeValue value, TimeRecord* time) {
    MovieRecord* movie = MovieOf(state);
    time->valueLow = static_cast<uint32_t>(value);
    time->valueHigh = value < 0 ? -1 : 0;
    time->scale = movie ? movie->info.timeScale : 0;
    time->base = nullptr;
}

// One frame of the first video track, in the movie's time scale: one step.
TimeValue FrameDuration(const ControllerState& state) {
    MovieRecord* movie = MovieOf(state);
    if (!movie) return 0;
    for (const TrackInfo& track : movie->info.tracks) {
        const MediaInfo& media = track.media;
        if (media.handlerType != VideoMediaType || media.samples.empty() || media.timeScale <= 0) continue;
        int64_t frame = int64_t{media.duration} / static_cast<int64_t>(media.samples.size());
        return static_cast<TimeValue>(std::max<int64_t>(frame * movie->info.timeScale / media.timeScale, 1));
    }
    return 1;
}

// Where playing starts and stops: the selection when only it plays.
void PlayRange(const ControllerState& state, TimeValue* start, TimeValue* end) {
    bool selection = state.playSelection && state.selectionDuration > 0;
    *start = selection ? state.selectionBegin : 0;
    *end = selection ? state.selectionBegin + state.selectionDuration : Duration(state);
}

// Keeps times inside the movie after its duration changed.
void KeepInsideMovie(ControllerState& state) {
    TimeValue duration = Duration(state);
    state.selectionBegin = Clamp(state.selectionBegin, 0, duration);
    state.selectionDuration = Clamp(state.selectionDuration, 0, duration - state.selectionBegin);
    state.currentTime = Clamp(state.currentTime, 0, duration);
}

// ---- Actions --------------------------------------------------------------------------

bool Flag(void* params) { return (reinterpret_cast<intptr_t>(params) & 0xFF) != 0; }

ComponentResult PutFlag(bool value, void* params) {
    if (!params) return paramErr;
    *static_cast<Boolean*>(params) = value ? 1 : 0;
    return noErr;
}

ComponentResult Idle(ControllerState& state, void*) {
    if (state.rate == 0 || !MovieOf(state)) return noErr;
    TimeValue start, end;
    PlayRange(state, &start, &end);
    int64_t next = int64_t{state.currentTime} + (state.rate > 0 ? FrameDuration(state) : -FrameDuration(state));
    if (next >= start && next <= end) {
        state.currentTime = static_cast<TimeValue>(next);
    } else if (state.looping) {
        state.currentTime = state.rate > 0 ? start : end;
    } else {
        state.currentTime = state.rate > 0 ? end : start;
        state.rate = 0;
    }
    return noErr;
}

ComponentResult Play(ControllerState& state, void* params) {
    state.rate = static_cast<Fixed>(reinterpret_cast<intptr_t>(params));
    return noErr;
}

ComponentResult GoToTime(ControllerState& state, void* params) {
    if (!params) return paramErr;
    state.currentTime = Clamp(InMovieScale(state, *static_cast<TimeRecord*>(params)), 0, Duration(state));
    return noErr;
}

// The volume is the movie's own.
ComponentResult SetVolume(ControllerState& state, void* params) {
    MovieRecord* movie = MovieOf(state);
    if (!params) return paramErr;
    if (!movie) return invalidMovie;
    movie->volume = *static_cast<int16_t*>(params);
    return noErr;
}

ComponentResult GetVolume(ControllerState& state, void* params) {
    MovieRecord* movie = MovieOf(state);
    if (!params) return paramErr;
    if (!movie) return invalidMovie;
    *static_cast<int16_t*>(params) = movie->volume;
    return noErr;
}

ComponentResult Step(ControllerState& state, void* params) {
    int64_t steps = static_cast<int32_t>(reinterpret_cast<intptr_t>(params));
    state.rate = 0;
    state.currentTime = Clamp(state.currentTime + steps * FrameDuration(state), 0, Duration(state));
    return noErr;
}

ComponentResult SetLooping(ControllerState& state, void* params) {
    state.looping = Flag(params);
    return noErr;
}
ComponentResult GetLooping(ControllerState& state, void* params) { return PutFlag(state.looping, params); }

ComponentResult SetSelectionBegin(ControllerState& state, void* params) {
    if (!params) return paramErr;
    state.selectionBegin = Clamp(InMovieScale(state, *static_cast<TimeRecord*>(params)), 0, Duration(state));
    KeepInsideMovie(state);
    return noErr;
}

ComponentResult SetSelectionDuration(ControllerState& state, void* params) {
    if (!params) return paramErr;
    state.selectionDuration =
        Clamp(InMovieScale(state, *static_cast<TimeRecord*>(params)), 0, Duration(state) - state.selectionBegin);
    return noErr;
}

ComponentResult GetSelectionBegin(ControllerState& state, void* params) {
    if (!params) return paramErr;
    PutTime(state, state.selectionBegin, static_cast<TimeRecord*>(params));
    return noErr;
}

ComponentResult GetSelectionDuration(ControllerState& state, void* params) {
    if (!params) return paramErr;
    PutTime(state, state.selectionDuration, static_cast<TimeRecord*>(params));
    return noErr;
}

ComponentResult SetKeysEnabled(ControllerState& state, void* params) {
    state.keysEnabled = Flag(params);
    return noErr;
}
ComponentResult GetKeysEnabled(ControllerState& state, void* params) { return PutFlag(state.keysEnabled, params); }

ComponentResult SetPlaySelection(ControllerState& state, void* params) {
    state.playSelection = Flag(params);
    return noErr;
}
ComponentResult GetPlaySelection(ControllerState& state, void* params) { return PutFlag(state.playSelection, params); }

ComponentResult SetPlayEveryFrame(ControllerState& state, void* params) {
    state.playEveryFrame = Flag(params);
    return noErr;
}
ComponentResult GetPlayEveryFrame(ControllerState& state, void* params) {
    return PutFlag(state.playEveryFrame, params);
}

ComponentResult GetPlayRate(ControllerState& state, void* params) {
    if (!params) return paramErr;
    *static_cast<Fixed*>(params) = state.rate;
    return noErr;
}

ComponentResult ShowStatusString(ControllerState& state, void* params) {
    if (!params) return paramErr;
    const auto* record = static_cast<const QTStatusStringRecord*>(params);
    state.statusString = record->statusString ? record->statusString : "";
    state.statusFlags = record->stringTypeFlags;
    return noErr;
}

// Actions that change nothing the controller keeps: drawing, activation,
// events, notifications.
ComponentResult NothingToDo(ControllerState&, void*) { return noErr; }

struct Action {
    int16_t number;
    ComponentResult (*act)(ControllerState& state, void* params);
};

const Action kActions[] = {
    {mcActionIdle, Idle},
    {mcActionDraw, NothingToDo},
    {mcActionActivate, NothingToDo},
    {mcActionDeactivate, NothingToDo},
    {mcActionMouseDown, NothingToDo},
    {mcActionKey, NothingToDo},
    {mcActionPlay, Play},
    {mcActionGoToTime, GoToTime},
    {mcActionSetVolume, SetVolume},
    {mcActionGetVolume, GetVolume},
    {mcActionStep, Step},
    {mcActionSetLooping, SetLooping},
    {mcActionGetLooping, GetLooping},
    {mcActionSetSelectionBegin, SetSelectionBegin},
    {mcActionSetSelectionDuration, SetSelectionDuration},
    {mcActionSetKeysEnabled, SetKeysEnabled},
    {mcActionGetKeysEnabled, GetKeysEnabled},
    {mcActionSetPlaySelection, SetPlaySelection},
    {mcActionGetPlaySelection, GetPlaySelection},
    {mcActionSetPlayEveryFrame, SetPlayEveryFrame},
    {mcActionGetPlayEveryFrame, GetPlayEveryFrame},
    {mcActionGetPlayRate, GetPlayRate},
    {mcActionMovieEdited, NothingToDo},
    {mcActionGetSelectionBegin, GetSelectionBegin},
    {mcActionGetSelectionDuration, GetSelectionDuration},
    {mcActionShowStatusString, ShowStatusString},
};

// ---- Editing ----------------------------------------------------------------------------

ControllerState::Edit Snapshot(const ControllerState& state) {
    return {Duration(state), state.selectionBegin, state.selectionDuration, state.currentTime};
}

void Restore(ControllerState& state, const ControllerState::Edit& edit) {
    if (MovieRecord* movie = MovieOf(state)) movie->info.duration = edit.duration;
    state.selectionBegin = edit.selectionBegin;
    state.selectionDuration = edit.selectionDuration;
    state.currentTime = edit.currentTime;
    KeepInsideMovie(state);
}

// Edits act on the movie's duration: what a paste adds and a clear takes away.
void ApplyEdit(ControllerState& state, const ControllerState::Edit& after) {
    state.beforeLastEdit = Snapshot(state);
    state.canUndo = true;
    Restore(state, after);
}

ComponentResult CanEdit(const ControllerState& state) {
    if (!state.editingEnabled) return editingNotAllowed;
    return MovieOf(state) ? noErr : invalidMovie;
}

// ---- Routines, called with the parameters of the documented calls --------------------

ComponentResult QT_CALL SetMovie(Handle storage, Movie movie, void* window, int32_t where) {
    (void)window;  // the controller draws nowhere of its own
    ControllerState& state = *StateOf(storage);
    if (movie && !FindMovie(movie)) return invalidMovie;
    state.movie = movie;
    std::memcpy(&state.origin, &where, sizeof state.origin);
    state.currentTime = state.selectionBegin = state.selectionDuration = 0;
    state.rate = 0;
    state.canUndo = false;
    return noErr;
}

ComponentResult QT_CALL GetIndMovie(Handle storage, int32_t index) {
    ControllerState& state = *StateOf(storage);
    return static_cast<int16_t>(index) == 0 && MovieOf(state) ? reinterpret_cast<ComponentResult>(state.movie) : 0;
}

ComponentResult QT_CALL DoAction(Handle storage, int32_t action, void* params) {
    return PerformControllerAction(StateOf(storage), static_cast<int16_t>(action), params);
}

ComponentResult QT_CALL SetControllerAttached(Handle storage, int32_t attach) {
    StateOf(storage)->attached = (attach & 0xFF) != 0;
    return noErr;
}

ComponentResult QT_CALL IsControllerAttached(Handle storage) { return StateOf(storage)->attached ? 1 : 0; }

// Attached, the bounds hold the movie and the control bar below it; detached,
// the control bar alone, where it was.
ComponentResult QT_CALL GetControllerBoundsRect(Handle storage, Rect* bounds) {
    ControllerState& state = *StateOf(storage);
    if (!bounds) return paramErr;
    Rect box{0, 0, 0, 0};
    if (MovieOf(state)) GetMovieBox(state.movie, &box);
    int16_t width = static_cast<int16_t>(box.right - box.left), height = static_cast<int16_t>(box.bottom - box.top);
    int16_t barTop = static_cast<int16_t>(state.origin.v + height);
    bounds->top = state.attached ? state.origin.v : barTop;
    bounds->left = state.origin.h;
    bounds->bottom = static_cast<int16_t>(barTop + kControlBarHeight);
    bounds->right = static_cast<int16_t>(state.origin.h + width);
    return noErr;
}

ComponentResult QT_CALL MovieChanged(Handle storage, Movie changed) {
    ControllerState& state = *StateOf(storage);
    if (!changed || changed != state.movie || !MovieOf(state)) return invalidMovie;
    KeepInsideMovie(state);
    return noErr;
}

ComponentResult QT_CALL GetCurrentTime(Handle storage, TimeScale* scale) {
    ControllerState& state = *StateOf(storage);
    MovieRecord* movie = MovieOf(state);
    if (scale) *scale = movie ? movie->info.timeScale : 0;
    return state.currentTime;
}

ComponentResult QT_CALL IdleRoutine(Handle storage) {
    return PerformControllerAction(StateOf(storage), mcActionIdle, nullptr);
}

ComponentResult QT_CALL EnableEditing(Handle storage, int32_t enabled) {
    StateOf(storage)->editingEnabled = (enabled & 0xFF) != 0;
    return noErr;
}

ComponentResult QT_CALL IsEditingEnabled(Handle storage) { return StateOf(storage)->editingEnabled ? 1 : 0; }

// The source replaces the selection, or goes in at the current time when
// nothing is selected, and becomes the selection.
ComponentResult QT_CALL Paste(Handle storage, Movie source) {
    ControllerState& state = *StateOf(storage);
    if (ComponentResult err = CanEdit(state)) return err;
    MovieRecord* from = source ? FindMovie(source) : nullptr;
    if (!from) return invalidMovie;
    MovieRecord* to = MovieOf(state);
    int64_t added =
        from->info.timeScale > 0 ? int64_t{from->info.duration} * to->info.timeScale / from->info.timeScale : 0;
    TimeValue at = state.selectionDuration > 0 ? state.selectionBegin : state.currentTime;
    int64_t duration = int64_t{to->info.duration} - state.selectionDuration + added;
    if (duration > INT32_MAX) return paramErr;
    ApplyEdit(state, {static_cast<TimeValue>(duration), at, static_cast<TimeValue>(added),
                      static_cast<TimeValue>(at + added)});
    return noErr;
}

ComponentResult QT_CALL Clear(Handle storage) {
    ControllerState& state = *StateOf(storage);
    if (ComponentResult err = CanEdit(state)) return err;
    if (state.selectionDuration == 0) return noErr;
    ApplyEdit(state, {Duration(state) - state.selectionDuration, state.selectionBegin, 0, state.selectionBegin});
    return noErr;
}

ComponentResult QT_CALL Undo(Handle storage) {
    ControllerState& state = *StateOf(storage);
    if (ComponentResult err = CanEdit(state)) return err;
    if (!state.canUndo) return noErr;
    ControllerState::Edit undone = state.beforeLastEdit;
    ApplyEdit(state, undone);  // so that a second undo redoes
    return noErr;
}

ComponentResult QT_CALL SetActionFilterWithRefCon(Handle storage, MCActionFilterWithRefCon filter, int32_t refCon) {
    ControllerState& state = *StateOf(storage);
    state.filter = filter;
    state.refCon = filter ? refCon : 0;
    return noErr;
}

struct Routine {
    int16_t selector;
    ProcPtr function;
};

#define QT_ROUTINE(selector, function) \
    { selector, reinterpret_cast<ProcPtr>(&function) }
const Routine kRoutines[] = {
    QT_ROUTINE(kMCSetMovieSelect, SetMovie),
    QT_ROUTINE(kMCGetIndMovieSelect, GetIndMovie),
    QT_ROUTINE(kMCDoActionSelect, DoAction),
    QT_ROUTINE(kMCSetControllerAttachedSelect, SetControllerAttached),
    QT_ROUTINE(kMCIsControllerAttachedSelect, IsControllerAttached),
    QT_ROUTINE(kMCGetControllerBoundsRectSelect, GetControllerBoundsRect),
    QT_ROUTINE(kMCMovieChangedSelect, MovieChanged),
    QT_ROUTINE(kMCGetCurrentTimeSelect, GetCurrentTime),
    QT_ROUTINE(kMCIdleSelect, IdleRoutine),
    QT_ROUTINE(kMCEnableEditingSelect, EnableEditing),
    QT_ROUTINE(kMCIsEditingEnabledSelect, IsEditingEnabled),
    QT_ROUTINE(kMCPasteSelect, Paste),
    QT_ROUTINE(kMCClearSelect, Clear),
    QT_ROUTINE(kMCUndoSelect, Undo),
    QT_ROUTINE(kMCSetActionFilterWithRefConSelect, SetActionFilterWithRefCon),
};
#undef QT_ROUTINE

ComponentResult OpenController(ComponentParameters* params) {
    auto self = reinterpret_cast<ComponentInstance>(static_cast<intptr_t>(FirstParameter(params)));
    auto* state = new ControllerState;
    state->self = self;
    SetComponentInstanceStorage(self, reinterpret_cast<Handle>(state));
    return noErr;
}

// MCGetIndMovie answers a movie, and so no movie when it fails.
ComponentResult FailedRequestAnswer(int16_t what) {
    return what == kMCGetIndMovieSelect ? 0 : ComponentResult{memFullErr};
}

ComponentResult CanDo(int32_t selector) {
    for (const Routine& routine : kRoutines)
        if (routine.selector == selector) return 1;
    return selector >= kComponentUnregisterSelect && selector <= kComponentOpenSelect;
}

ComponentResult QT_CALL ControllerEntry(ComponentParameters* params, Handle storage) {
    switch (params->what) {
        case kComponentOpenSelect: return OpenController(params);
        case kComponentCloseSelect: delete StateOf(storage); return noErr;
        case kComponentCanDoSelect: return CanDo(FirstParameter(params));
        default: break;
    }
    ComponentResult standard;
    if (AnswerStandardRequest(params, kControllerVersion, &standard)) return standard;
    for (const Routine& routine : kRoutines)
        if (routine.selector == params->what) return CallWithStorage(storage, params, routine.function);
    return badComponentSelector;
}

}  // namespace

namespace {

ControllerState* ControllerOf(const ComponentInstanceRecord* record) {
    return record && record->component->entry == &ControllerEntry ? StateOf(record->storage) : nullptr;
}

}  // namespace

ControllerState* FindController(MovieController mc) { return ControllerOf(FindInstance(mc)); }

// The filter may do anything, disposing of this controller included; the
// controller goes on only while it is still there.
ComponentResult PerformControllerAction(ControllerState* state, int16_t action, void* params) {
    if (state->filter) {
        MovieController self = state->self;
        Boolean handled = state->filter(self, action, params, state->refCon);
        if (ControllerOf(OpenInstanceRecord(self)) != state) return noErr;
        if (handled) return noErr;
    }
    for (const Action& known : kActions)
        if (known.number == action) return known.act(*state, params);
    return noErr;  // an action this controller has nothing to do for
}

void RegisterMovieControllerComponent() {
    ComponentDescription description{MovieControllerComponentType, 0, kQuickTimeManufacturer, 0, 0};
    RegisterComponentEntry(description, &ControllerEntry, "Movie Controller", "Plays a movie with a control bar", true,
                           &FailedRequestAnswer);
}

}  // namespace qts
