#include "scenarios.h"

#include <cstdio>

#include "media_test.h"
#include "registered_functions.h"

namespace kivotest {

using simhost::Value;
using simhost::ValueKind;

namespace {

Value Module(const char* name, const std::vector<Value>& arguments = {}) {
    return simhost::CallModuleMethod(name, arguments);
}
Value On(HostObject instance, const char* name, const std::vector<Value>& arguments = {}) {
    return simhost::CallMethod(instance, name, arguments);
}
Value Int(int32_t v) { return Value::Int(v); }
Value Bool(bool v) { return Value::Bool(v); }
Value Obj(HostObject v) { return Value::Obj(v); }
Value Str(HostString v) { return Value::Str(v); }

// ---- Movies the host program holds -----------------------------------------------

void HandAMovie(World& w) { w.handedMovie = NewFixtureMovie(w.movieBytes); }

// A host Movie that took the movie owns it from now on.
Value Handed(World& w, const Value& result) {
    if (result.object != nullptr) w.handedMovie = nullptr;
    return result;
}

// ---- Class instances ----------------------------------------------------------------

void NewInstanceOf(World& w, const char* className) { w.instance = simhost::NewInstance(className); }

void NewComponentCursor(World& w) { NewInstanceOf(w, "QTComponentInformationZVK"); }
void ComponentCursorOnFirst(World& w) {
    NewComponentCursor(w);
    On(w.instance, "NextComponent");
}

void NewPictureTrack(World& w) { NewInstanceOf(w, "QTPictureMovieTrackZVK"); }
void TrackCreated(World& w) {
    NewPictureTrack(w);
    On(w.instance, "CreateTrack", {Obj(w.editableMovie), Int(16), Int(12)});
}
void TrackWithAPicture(World& w) {
    TrackCreated(w);
    On(w.instance, "AddPicture", {Obj(w.picture)});
}
Value LastError(World& w) { return simhost::GetProperty(w.instance, "Lasterror"); }

// ---- The filter classes and the handlers of their Action events ----------------------

World* g_handlerWorld = nullptr;  // handlers are plain functions without context

uint32_t KIVO_CALL StatusHandler(HostObject /*instance*/, HostString message, int32_t /*flags*/) {
    if (g_handlerWorld != nullptr) g_handlerWorld->handlerSaw = message ? simhost::TextOf(message) : "nil";
    return 0;  // the controller proceeds
}

uint32_t KIVO_CALL ActionHandler(HostObject /*instance*/, int32_t /*action*/, HostObject parameter) {
    if (g_handlerWorld != nullptr) g_handlerWorld->handlerSaw = parameter ? "MemoryBlock" : "nil";
    return 0;
}

void NewFilter(World& w, const char* className, void* handler) {
    NewInstanceOf(w, className);
    g_handlerWorld = &w;
    simhost::SetEventHandler(w.instance, "Action", handler);
}
void NewStatusFilter(World& w) { NewFilter(w, "QTStatusFilterZVK", reinterpret_cast<void*>(&StatusHandler)); }
void NewActionFilter(World& w) {
    NewFilter(w, "MoviePlayerActionFilterZVK", reinterpret_cast<void*>(&ActionHandler));
}
void AttachedStatusFilter(World& w) {
    NewStatusFilter(w);
    On(w.instance, "Attach", {Obj(w.player)});
}
void AttachedActionFilter(World& w) {
    NewActionFilter(w);
    On(w.instance, "Attach", {Obj(w.player)});
}


// The controller actions the scenarios perform, with QuickTime's numbers.
const int16_t kActionGetVolume = 15;
const int16_t kActionShowStatusString = 69;
struct StatusString {  // QuickTime's status-string record
    int32_t stringTypeFlags;
    char* statusString;
};

// The controller performs an action, as QuickTime does while it services a
// player for the host; the result says whether the handler was given a value.
Value ControllerPerforms(World& w, int16_t action, void* parameters) {
    w.handlerSaw.clear();
    if (w.controller != nullptr) MCDoAction(w.controller, action, parameters);
    return Bool(!w.handlerSaw.empty() && w.handlerSaw != "nil");
}

Value StatusStringShown(World& w) {
    static char status[] = "Buffering";
    StatusString record = {0, status};
    return ControllerPerforms(w, kActionShowStatusString, &record);
}

Value VolumeAsked(World& w) {
    int16_t volume = 0;
    return ControllerPerforms(w, kActionGetVolume, &volume);
}

// ---- Controls -------------------------------------------------------------------------

void NewControlOf(World& w, const char* controlName) {
    w.instance = simhost::NewControl(controlName, w.window, {4, 4, 44, 44});
    w.instanceIsControl = true;
}
void NewStandardItem(World& w) { NewControlOf(w, "StandardToolbarItem"); }
void NewItem(World& w) { NewControlOf(w, "ToolbarItem"); }
void ItemWithCaptionAndImage(World& w) {
    NewItem(w);
    simhost::SetProperty(w.instance, "Caption", Str(Text(w, "&Save")));
    simhost::SetProperty(w.instance, "Image", Obj(w.picture));
}

Value Destroyed(World& w) {
    if (w.instanceIsControl) {
        simhost::DestroyControl(w.instance);
    } else {
        simhost::Release(w.instance);
    }
    w.instance = nullptr;
    return Value();
}

Value Slot(const char* controlName, int slot) {
    const ControlDefinition* record = simhost::FindControl(controlName);
    if (record != nullptr && record->behaviour->slot[slot] != nullptr) {
        reinterpret_cast<void(KIVO_CALL*)()>(record->behaviour->slot[slot])();
    }
    return Value();
}

Value Set(HostObject instance, const char* name, const Value& value) {
    simhost::SetProperty(instance, name, value);
    return Value();
}

// The overload without parameters, which a call by name cannot reach.
Value MovieChangedWithoutArguments(World& w) {
    const MethodDefinition* method = MethodByDeclaration("Movieplayer", "MovieChangedZVK as integer");
    if (method == nullptr) return Value();
    return Int(reinterpret_cast<int32_t(KIVO_CALL*)(HostObject)>(method->function)(w.player));
}

#define CALL(body) +[](World & w) -> Value { (void)w; return body; }
#define PREPARE(body) +[](World & w) { body; }

const std::vector<Scenario> kScenarios = {
    // ---- Movora: module methods ----
    {"LastQuickTimeErrorZVK", "Movora", Failure::Code, nullptr, CALL(Module("LastQuickTimeErrorZVK"))},
    {"QuickTimeGetUsersConnectionSpeedZVK", "Movora", Failure::DefaultSpeed, nullptr,
     CALL(Module("QuickTimeGetUsersConnectionSpeedZVK"))},
    {"QuickTimeSetUsersConnectionSpeedZVK(newspeed)", "Movora", Failure::False, nullptr,
     CALL(Module("QuickTimeSetUsersConnectionSpeedZVK", {Int(56000)}))},
    {"QuickTimePollZVK", "Movora", Failure::Nothing, nullptr, CALL(Module("QuickTimePollZVK"))},
    {"OpenMovieFromMemoryBlockZVK(mem, offset, size, name, mime)", "Movora", Failure::Nil, nullptr,
     +[](World& w) {
         HeldObject block(simhost::NewMemoryBlock(w.movieBytes.data()));
         return Module("OpenMovieFromMemoryBlockZVK",
                       {Obj(block), Int(0), Int(static_cast<int32_t>(w.movieBytes.size())),
                        Str(Text(w, "clip.mov")), Str(Text(w, "video/quicktime"))});
     }},
    {"OpenMovieFromStringZVK(data, name, mime)", "Movora", Failure::Nil, nullptr,
     CALL(Module("OpenMovieFromStringZVK",
                 {Str(Text(w, std::string(w.movieBytes.begin(), w.movieBytes.end()))), Str(Text(w, "clip.mov")),
                  Str(Text(w, "video/quicktime"))}))},
    {"OpenMovieHandleZVK(moviehandle)", "Movora", Failure::Nil, &HandAMovie,
     CALL(Handed(w, Module("OpenMovieHandleZVK", {Int(reinterpret_cast<int32_t>(w.handedMovie))})))},
    {"OpenEditableMovieHandleZVK(moviehandle)", "Movora", Failure::Nil, &HandAMovie,
     CALL(Handed(w, Module("OpenEditableMovieHandleZVK", {Int(reinterpret_cast<int32_t>(w.handedMovie))})))},
    {"GestaltZVK(code, result)", "Movora", Failure::False, nullptr, +[](World& w) {
         int32_t result = 0;
         return Module("GestaltZVK", {Str(Text(w, "qtim")), Value::ByRef(&result)});
     }},
    {"OpenMovieURLZVK(url, flags)", "Movora", Failure::Nil, nullptr,
     CALL(Module("OpenMovieURLZVK", {Str(Text(w, FixtureUrl("animation-rle.mov"))), Int(0)}))},
    {"QTRegisterAccessKeyZVK(accessKeyType, flags, accessKey)", "Movora", Failure::Code, nullptr,
     CALL(Module("QTRegisterAccessKeyZVK", {Str(Text(w, "com.example.key")), Int(0), Str(Text(w, "secret"))}))},
    {"QTUnregisterAccessKeyZVK(accessKeyType, flags, accessKey)", "Movora", Failure::Code,
     PREPARE(Module("QTRegisterAccessKeyZVK", {Str(Text(w, "com.example.key")), Int(0), Str(Text(w, "secret"))})),
     CALL(Module("QTUnregisterAccessKeyZVK", {Str(Text(w, "com.example.key")), Int(0), Str(Text(w, "secret"))}))},
    {"OpenURLMovieZVK(url)", "Movora", Failure::Nil, nullptr,
     CALL(Module("OpenURLMovieZVK", {Str(Text(w, FixtureUrl("animation-rle.mov")))}))},

    // ---- Movora: Movie ----
    {"movie.MovieVisualHueZVK", "Movora", Failure::Untouched, nullptr, CALL(simhost::GetProperty(w.movie, "MovieVisualHueZVK"))},
    {"movie.MovieVisualHueZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.movie, "MovieVisualHueZVK", Value::Real(0.5)))},
    {"movie.MovieVisualSaturationZVK", "Movora", Failure::Untouched, nullptr, CALL(simhost::GetProperty(w.movie, "MovieVisualSaturationZVK"))},
    {"movie.MovieVisualSaturationZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.movie, "MovieVisualSaturationZVK", Value::Real(0.5)))},
    {"movie.MovieVisualBrightnessZVK", "Movora", Failure::Untouched, nullptr, CALL(simhost::GetProperty(w.movie, "MovieVisualBrightnessZVK"))},
    {"movie.MovieVisualBrightnessZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.movie, "MovieVisualBrightnessZVK", Value::Real(0.5)))},
    {"movie.MovieVisualContrastZVK", "Movora", Failure::Untouched, nullptr, CALL(simhost::GetProperty(w.movie, "MovieVisualContrastZVK"))},
    {"movie.MovieVisualContrastZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.movie, "MovieVisualContrastZVK", Value::Real(0.5)))},
    {"movie.MoviePollZVK", "Movora", Failure::Nothing, nullptr, CALL(On(w.movie, "MoviePollZVK"))},

    // ---- Movora: FolderItem and Picture ----
    {"folderitem.IsMovieFileZVK", "Movora", Failure::False, nullptr, CALL(On(w.movieItem, "IsMovieFileZVK"))},
    {"folderitem.IsPictureFileZVK", "Movora", Failure::False, nullptr, CALL(On(w.pictureItem, "IsPictureFileZVK"))},
    {"folderitem.MakeThumbnailPictureZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.pictureItem, "MakeThumbnailPictureZVK"))},
    {"folderitem.OpenAsMovieZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.movieItem, "OpenAsMovieZVK"))},
    {"folderitem.OpenAsEditableMovieZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.movieItem, "OpenAsEditableMovieZVK"))},
    {"folderitem.OpenAsMovieWithFlagsZVK(flags)", "Movora", Failure::Nil, nullptr,
     CALL(On(w.movieItem, "OpenAsMovieWithFlagsZVK", {Int(1)}))},
    {"folderitem.OpenAsEditableMovieWithFlagsZVK(flags)", "Movora", Failure::Nil, nullptr,
     CALL(On(w.movieItem, "OpenAsEditableMovieWithFlagsZVK", {Int(1)}))},
    {"folderitem.OpenAsMovieWithPropertiesZVK(RateChangesPreservePitch, Async, quality)", "Movora", Failure::Nil,
     nullptr, CALL(On(w.movieItem, "OpenAsMovieWithPropertiesZVK", {Bool(true), Bool(false), Int(-1)}))},
    {"picture.MakeThumbnailPictureZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.picture, "MakeThumbnailPictureZVK"))},

    // ---- Movora: MoviePlayer ----
    {"Movieplayer.StepZVK(value)", "Movora", Failure::Nothing, nullptr, CALL(On(w.player, "StepZVK", {Int(1)}))},
    {"Movieplayer.SelectAllZVK", "Movora", Failure::Nothing, nullptr, CALL(On(w.player, "SelectAllZVK"))},
    {"Movieplayer.SelectNoneZVK", "Movora", Failure::Nothing, nullptr, CALL(On(w.player, "SelectNoneZVK"))},
    {"Movieplayer.RedrawZVK", "Movora", Failure::Nothing, nullptr, CALL(On(w.player, "RedrawZVK"))},
    // Only an answer of exactly 1 counts as attached: when asking or detaching
    // fails, the bounds measured still hold the movie's area.
    {"Movieplayer.ControlbarHeightZVK", "Movora", Failure::Measured, nullptr, CALL(On(w.player, "ControlbarHeightZVK"))},
    {"Movieplayer.PasteZVK(source)", "Movora", Failure::Code, nullptr, CALL(On(w.player, "PasteZVK", {Obj(w.sourceMovie)}))},
    {"Movieplayer.MovieChangedZVK(themovie)", "Movora", Failure::Code, nullptr,
     CALL(On(w.player, "MovieChangedZVK", {Obj(w.editableMovie)}))},
    {"Movieplayer.CutZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.player, "CutZVK"))},
    {"Movieplayer.CopyZVK", "Movora", Failure::Nil, nullptr, CALL(On(w.player, "CopyZVK"))},
    {"Movieplayer.ClearZVK", "Movora", Failure::Code, nullptr, CALL(On(w.player, "ClearZVK"))},
    {"Movieplayer.UndoZVK", "Movora", Failure::Code, nullptr, CALL(On(w.player, "UndoZVK"))},
    {"Movieplayer.MovieChangedZVK", "Movora", Failure::Code, nullptr, CALL(MovieChangedWithoutArguments(w))},
    {"Movieplayer.EditableZVK", "Movora", Failure::False, nullptr, CALL(simhost::GetProperty(w.player, "EditableZVK"))},
    {"Movieplayer.EditableZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.player, "EditableZVK", Bool(true)))},
    {"Movieplayer.VolumeZVK", "Movora", Failure::Zero, nullptr, CALL(simhost::GetProperty(w.player, "VolumeZVK"))},
    {"Movieplayer.VolumeZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.player, "VolumeZVK", Int(128)))},
    {"Movieplayer.ShowStatusMessage(message)", "Movora", Failure::Code, nullptr,
     CALL(On(w.player, "ShowStatusMessage", {Str(Text(w, "Loading"))}))},
    {"Movieplayer.PlaySelectionZVK", "Movora", Failure::False, nullptr, CALL(simhost::GetProperty(w.player, "PlaySelectionZVK"))},
    {"Movieplayer.PlaySelectionZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.player, "PlaySelectionZVK", Bool(true)))},
    {"Movieplayer.PlayEveryFrameZVK", "Movora", Failure::False, nullptr, CALL(simhost::GetProperty(w.player, "PlayEveryFrameZVK"))},
    {"Movieplayer.PlayEveryFrameZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.player, "PlayEveryFrameZVK", Bool(true)))},
    {"Movieplayer.KeysEnabledZVK", "Movora", Failure::False, nullptr, CALL(simhost::GetProperty(w.player, "KeysEnabledZVK"))},
    {"Movieplayer.KeysEnabledZVK=", "Movora", Failure::Nothing, nullptr, CALL(Set(w.player, "KeysEnabledZVK", Bool(true)))},

    // ---- Movora: QTComponentInformationZVK ----
    {"QTComponentInformationZVK constructor", "Movora", Failure::Nothing, nullptr,
     CALL((NewComponentCursor(w), Value()))},
    {"QTComponentInformationZVK destructor", "Movora", Failure::Nothing, &ComponentCursorOnFirst, CALL(Destroyed(w))},
    {"QTComponentInformationZVK.Close", "Movora", Failure::Nothing, &ComponentCursorOnFirst, CALL(On(w.instance, "Close"))},
    {"QTComponentInformationZVK.GetComponentVersion", "Movora", Failure::Zero, &ComponentCursorOnFirst,
     CALL(On(w.instance, "GetComponentVersion"))},
    {"QTComponentInformationZVK.NextComponent", "Movora", Failure::False, &NewComponentCursor,
     CALL(On(w.instance, "NextComponent"))},
    {"QTComponentInformationZVK.NextComponentOfType(type)", "Movora", Failure::False, &NewComponentCursor,
     CALL(On(w.instance, "NextComponentOfType", {Str(Text(w, "dhlr"))}))},
    {"QTComponentInformationZVK.CountComponents", "Movora", Failure::Zero, &NewComponentCursor,
     CALL(On(w.instance, "CountComponents"))},
    {"QTComponentInformationZVK.CountComponentsOfType(type)", "Movora", Failure::Zero, &NewComponentCursor,
     CALL(On(w.instance, "CountComponentsOfType", {Str(Text(w, "dhlr"))}))},

    // ---- Movora: the filter classes ----
    {"QTStatusFilterZVK constructor", "Movora", Failure::Nothing, nullptr, CALL((NewStatusFilter(w), Value()))},
    {"QTStatusFilterZVK destructor", "Movora", Failure::Nothing, &AttachedStatusFilter, CALL(Destroyed(w))},
    {"QTStatusFilterZVK.Close", "Movora", Failure::Nothing, &AttachedStatusFilter, CALL(On(w.instance, "Close"))},
    {"QTStatusFilterZVK.Attach(mplayer)", "Movora", Failure::Code, &NewStatusFilter,
     CALL(On(w.instance, "Attach", {Obj(w.player)}))},
    {"QTStatusFilterZVK filter", "Movora", Failure::False, &AttachedStatusFilter, CALL(StatusStringShown(w)),
     "QTStatusFilterZVK.Attach(mplayer)"},
    {"MoviePlayerActionFilterZVK constructor", "Movora", Failure::Nothing, nullptr, CALL((NewActionFilter(w), Value()))},
    {"MoviePlayerActionFilterZVK destructor", "Movora", Failure::Nothing, &AttachedActionFilter, CALL(Destroyed(w))},
    {"MoviePlayerActionFilterZVK.Close", "Movora", Failure::Nothing, &AttachedActionFilter, CALL(On(w.instance, "Close"))},
    {"MoviePlayerActionFilterZVK.Attach(mplayer)", "Movora", Failure::Code, &NewActionFilter,
     CALL(On(w.instance, "Attach", {Obj(w.player)}))},
    {"MoviePlayerActionFilterZVK filter", "Movora", Failure::False, &AttachedActionFilter, CALL(VolumeAsked(w)),
     "MoviePlayerActionFilterZVK.Attach(mplayer)"},

    // ---- Movora: QTPictureMovieTrackZVK ----
    {"QTPictureMovieTrackZVK constructor", "Movora", Failure::Nothing, nullptr, CALL((NewPictureTrack(w), Value()))},
    {"QTPictureMovieTrackZVK destructor", "Movora", Failure::Nothing, &TrackWithAPicture, CALL(Destroyed(w))},
    {"QTPictureMovieTrackZVK.Close", "Movora", Failure::Nothing, &TrackWithAPicture, CALL(On(w.instance, "Close"))},
    {"QTPictureMovieTrackZVK.CreateTrack(TargetMovie, width, height)", "Movora", Failure::False, &NewPictureTrack,
     CALL(On(w.instance, "CreateTrack", {Obj(w.editableMovie), Int(16), Int(12)}))},
    {"QTPictureMovieTrackZVK.AddPicture(p)", "Movora", Failure::Code, &TrackCreated,
     CALL((On(w.instance, "AddPicture", {Obj(w.picture)}), LastError(w)))},
    {"QTPictureMovieTrackZVK.CloseTrack", "Movora", Failure::Code, &TrackWithAPicture,
     CALL((On(w.instance, "CloseTrack"), LastError(w)))},
    {"QTPictureMovieTrackZVK.RequestSettingsDialog(pic)", "Movora", Failure::False, &NewPictureTrack,
     CALL(On(w.instance, "RequestSettingsDialog", {Obj(w.picture)}))},
    {"QTPictureMovieTrackZVK.FrameDuration", "Movora", Failure::Untouched, &NewPictureTrack,
     CALL(simhost::GetProperty(w.instance, "FrameDuration"))},
    {"QTPictureMovieTrackZVK.FrameDuration=", "Movora", Failure::Nothing, &NewPictureTrack,
     CALL(Set(w.instance, "FrameDuration", Value::Real(0.25)))},

    // ---- Tabrin: StandardToolbarItem ----
    {"StandardToolbarItem constructor", "Tabrin", Failure::Nothing, nullptr, CALL((NewStandardItem(w), Value()))},
    {"StandardToolbarItem destructor", "Tabrin", Failure::Nothing, &NewStandardItem, CALL(Destroyed(w))},
    {"StandardToolbarItem draw", "Tabrin", Failure::Nothing, &NewStandardItem,
     CALL((simhost::DrawControl(w.instance), Value()))},
    {"StandardToolbarItem slot 9", "Tabrin", Failure::Nothing, nullptr, CALL(Slot("StandardToolbarItem", 9))},
    {"StandardToolbarItem slot 10", "Tabrin", Failure::Nothing, nullptr, CALL(Slot("StandardToolbarItem", 10))},
    {"StandardToolbarItem.Handle", "Tabrin", Failure::Untouched, &NewStandardItem, CALL(On(w.instance, "Handle"))},
    {"StandardToolbarItem.Enabled=", "Tabrin", Failure::Nothing, &NewStandardItem,
     CALL(Set(w.instance, "Enabled", Bool(false)))},

    // ---- Tabrin: ToolbarItem ----
    {"ToolbarItem constructor", "Tabrin", Failure::Nothing, nullptr, CALL((NewItem(w), Value()))},
    {"ToolbarItem destructor", "Tabrin", Failure::Nothing, &ItemWithCaptionAndImage, CALL(Destroyed(w))},
    {"ToolbarItem draw", "Tabrin", Failure::Nothing, &ItemWithCaptionAndImage,
     CALL((simhost::DrawControl(w.instance), Value()))},
    {"ToolbarItem slot 9", "Tabrin", Failure::Nothing, nullptr, CALL(Slot("ToolbarItem", 9))},
    {"ToolbarItem slot 10", "Tabrin", Failure::Nothing, nullptr, CALL(Slot("ToolbarItem", 10))},
    {"ToolbarItem.Handle", "Tabrin", Failure::Untouched, &NewItem, CALL(On(w.instance, "Handle"))},
    {"ToolbarItem.SetImageFromIcon(Creator, Type)", "Tabrin", Failure::Nothing, &NewItem,
     CALL(On(w.instance, "SetImageFromIcon", {Str(Text(w, "ttxt")), Str(Text(w, "TEXT"))}))},
    {"ToolbarItem.Enabled=", "Tabrin", Failure::Nothing, &NewItem, CALL(Set(w.instance, "Enabled", Bool(false)))},
    {"ToolbarItem.Caption=", "Tabrin", Failure::Nothing, &NewItem, CALL(Set(w.instance, "Caption", Str(Text(w, "&Open"))))},
    {"ToolbarItem.HelpTag=", "Tabrin", Failure::Nothing, &NewItem, CALL(Set(w.instance, "HelpTag", Str(Text(w, "Opens"))))},
    {"ToolbarItem.HelpTagLong=", "Tabrin", Failure::Nothing, &NewItem,
     CALL(Set(w.instance, "HelpTagLong", Str(Text(w, "Opens a document"))))},
    {"ToolbarItem.Image=", "Tabrin", Failure::Nothing, &NewItem, CALL(Set(w.instance, "Image", Obj(w.picture)))},
};

#undef CALL
#undef PREPARE

}  // namespace

const std::vector<Scenario>& Scenarios() { return kScenarios; }

std::vector<Scenario> ScenariosOf(const std::string& deliverable) {
    std::vector<Scenario> chosen;
    for (const Scenario& s : kScenarios) {
        if (deliverable == s.deliverable) chosen.push_back(s);
    }
    return chosen;
}

std::string Describe(const Value& value) {
    char number[32];
    switch (value.kind) {
    case ValueKind::Nothing:
        return "(none)";
    case ValueKind::Integer:
        return std::to_string(value.integer);
    case ValueKind::Boolean:
        return value.boolean ? "true" : "false";
    case ValueKind::Single:
    case ValueKind::Double:
        std::snprintf(number, sizeof number, "%g", value.real);
        return number;
    case ValueKind::String:
        return value.string ? "\"" + simhost::TextOf(value.string) + "\"" : "nil";
    case ValueKind::Object:
        return value.object ? simhost::ClassOf(value.object) : "nil";
    case ValueKind::IntegerVariable:
        break;
    }
    return "?";
}

bool IsDocumentedFailure(Failure failure, const std::string& seen, const std::string& untouched) {
    if (seen == untouched) return true;
    switch (failure) {
    case Failure::Nil:
        return seen == "nil";
    case Failure::False:
        return seen == "false";
    case Failure::Zero:
        return seen == "0";
    case Failure::Code:
        return !seen.empty() && seen[0] == '-';
    case Failure::DefaultSpeed:
        return seen == "2800";
    case Failure::Nothing:
        return seen == "(none)";
    case Failure::Measured:
        return !seen.empty() && seen != "(none)";
    case Failure::Untouched:
        return false;
    }
    return false;
}

void ReleaseResult(const Value& value) {
    if (value.kind == ValueKind::Object) simhost::Release(value.object);
    if (value.kind == ValueKind::String) simhost::Release(value.string);
}

}  // namespace kivotest
