/*
 * Builds the table of scenarios for the reliability runs: each row can prepare a World, makes one
 * call on a plug-in function through the simulated host, and can look at what the call left
 * behind. It also holds the text expected normally and the texts accepted after one injected
 * failure. Prepare, call and look share their state through the World, chiefly its instance,
 * player, controller and movies, so they depend on running in that order. Look also receives the
 * call's result, so it has to run before that result is released. The functions after the table
 * pick rows by deliverable, pick the allowance matching an injection, and turn a result into the
 * text that rows are written in.
 */
#include "scenarios.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "media_test.h"
#include "registered_functions.h"

namespace kivotest {

using simhost::Value;
using simhost::ValueKind;

namespace {

// The arguments default to none, so methods with and without parameters read alike in the rows. A
// string or object in the result carries a reference for the caller to give back with
// ReleaseResult.
Value Module(const char* name, const std::vector<Value>& arguments = {}) {
    return simhost::CallModuleMethod(name, arguments);
}
// The method is found by its name alone, which cannot single out every overload;
// MovieChangedWithoutArguments goes round this helper for that reason.
Value On(HostObject instance, const char* name, const std::vector<Value>& arguments = {}) {
    return simhost::CallMethod(instance, name, arguments);
}
// These four keep the argument lists in the rows short. The movie handle rows pass a pointer
// through Int after a reinterpret_cast to int32_t, which compiles only where pointers are 32 bits
// wide.
Value Int(int32_t v) { return Value::Int(v); }
Value Bool(bool v) { return Value::Bool(v); }
Value Obj(HostObject v) { return Value::Obj(v); }
Value Str(HostString v) { return Value::Str(v); }

// The host hands the movie out untyped and the cast gives it its QuickTime type. The simhost
// qualifier has to stay: without it the name would find this function itself. Callers that
// describe a movie, such as MadeMovie, check for null before they ask QuickTime about it.
Movie QuickTimeMovieOf(HostObject movie) { return static_cast<Movie>(simhost::QuickTimeMovieOf(movie)); }

// Only the surrounding quotes are added and nothing inside is escaped, so Loading becomes
// "Loading" and a quote within the text would stand as it is.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The most significant byte comes first, so 0x63737064 gives 'cspd' with its single quotes. Spaces
// are kept, which is why the rows expect 'ptr ' with a trailing blank.
std::string FourCC(OSType code) {
    // The fifth element is the terminating zero that the concatenation below needs. The casts keep
    // just the low byte of each shifted value.
    char text[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                    static_cast<char>(code), 0};
    // The characters are appended as a C string, so a code with a zero byte in it would be cut
    // short at that byte.
    return std::string("'") + text + "'";
}

// Upper case digits without padding: 0x501 reads "0x501" and zero reads "0x0". The texts in the
// table depend on exactly this form.
std::string Hex(uint32_t value) {
    char text[16];
    // The longest result is "0x" with eight digits and the terminator, 11 characters, so 16 are
    // enough for any 32-bit value.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

// ---- The connection speed and access keys, through QuickTime itself ---------------

const OSType kSpeedPreference = 0x63737064;  // 'cspd'

// The preference is an atom container with one child that holds the speed as four raw bytes, in
// the byte order of memory. StoredSpeed copies them back the same way, so the two must change
// together. A failure is not reported here; it shows later as a stored speed that does not match
// the row.
void StoreSpeed(int32_t speed) {
    QTAtomContainer container = nullptr;
    // No container was made, so there is nothing to dispose of.
    if (QTNewAtomContainer(&container) != 0) return;
    // The child gets ID 1, and the null at the end says that the new atom's offset is not wanted.
    // The preference is set only once the child is in, so a failed insert leaves the speed stored
    // before in place instead of replacing it with an empty container.
    if (QTInsertChild(container, kParentAtomIsContainer, kSpeedPreference, 1, 0, sizeof speed, &speed, nullptr) == 0) {
        SetQuickTimePreference(kSpeedPreference, container);
    }
    // Reached whether or not the insert worked, so the container is given back on both paths.
    QTDisposeAtomContainer(container);
}

// Tells three states apart: no preference at all, a preference that does not hold a four-byte
// speed, and the number itself. The row for the speed setter prepares 28800 and sets 56000, so
// "stored 28800" proves that a failed call left the old value alone.
std::string StoredSpeed() {
    QTAtomContainer container = nullptr;
    if (GetQuickTimePreference(kSpeedPreference, &container) != 0) return "nothing stored";
    // Stands unless the atom is found, its data is reached and the size is right.
    std::string stored = "stored, unreadable";
    QTAtom atom = QTFindChildByIndex(container, kParentAtomIsContainer, kSpeedPreference, 1, nullptr);
    int32_t size = 0;
    Ptr data = nullptr;
    // The order of the tests matters: the data is asked for only when there is an atom, and the
    // size is looked at only when that request succeeded. Any size other than four bytes counts as
    // unreadable and is not copied.
    if (atom != 0 && QTGetAtomDataPtr(container, atom, &size, &data) == 0 && size == 4) {
        int32_t speed = 0;
        // The number is copied bytewise because the atom's data is a plain byte pointer that need
        // not be aligned for an int32_t.
        std::memcpy(&speed, data, sizeof speed);
        stored = "stored " + std::to_string(speed);
    }
    // The data pointer leads into this container, so the speed has to be copied out before the
    // container goes.
    QTDisposeAtomContainer(container);
    return stored;
}

// The register row, the unregister row and KeyRegistration must all use this same type, or the
// look would count the keys of another one.
const char kKeyType[] = "com.example.key";

// Exactly one key of the type counts as registered; none, or a second one, reads "not registered".
// A row can therefore tell a failed registration, "-108; not registered", from a failed removal,
// "-108; registered".
std::string KeyRegistration(World&, const Value&) {
    return QTSubstituteAccessKeyCount(kKeyType) == 1 ? "registered" : "not registered";
}

// Gives StoredSpeed the signature of a look. Both parameters go unused because the preference is
// kept by QuickTime and not in the World.
std::string SpeedLook(World&, const Value&) { return StoredSpeed(); }

// ---- Movies the host program holds, and what an opener made -------------------------

void HandAMovie(World& w) {
    // The pointer is kept twice. handedMovie says that the movie still belongs to the World, and
    // Handed clears it once a host object has taken the movie; givenMovie keeps the address so
    // that the look can still compare it afterwards.
    w.handedMovie = NewFixtureMovie(w.movieBytes);
    w.givenMovie = w.handedMovie;
}

// A host Movie that took the movie owns it from now on.
Value Handed(World& w, const Value& result) {
    // A nil result means that nothing took the movie, so handedMovie stays set and ownership does
    // not move. Clearing it in that case would leave the movie without an owner.
    if (result.object != nullptr) w.handedMovie = nullptr;
    return result;
}

// For a nil result the look is empty, and OutcomeOf then reports just "nil", the text listed as
// allowed. Otherwise the movies are compared by address, so a copy with the same content reads
// "another movie".
std::string StandsForTheHandedMovie(World& w, const Value& result) {
    if (result.object == nullptr) return "";
    return QuickTimeMovieOf(result.object) == w.givenMovie ? "the movie handed" : "another movie";
}

// How the movie behind a returned Movie was made: its new-movie flags and the
// type of the data reference it was opened from.
std::string MadeMovie(World&, const Value& result) {
    // There is no movie to describe behind nil; the empty text makes OutcomeOf leave out the
    // separator as well.
    if (result.object == nullptr) return "";
    Movie movie = QuickTimeMovieOf(result.object);
    // A host object that exists but stands for no QuickTime movie gets a text of its own, which no
    // row lists, so it cannot pass for a movie that was opened.
    if (movie == nullptr) return "no movie";
    // With flags 5 and an alias data reference this gives "flags 0x5 'alis'", and OutcomeOf puts
    // the class in front: "Movie; flags 0x5 'alis'".
    return "flags " + Hex(static_cast<uint32_t>(QTSubstituteMovieFlags(movie))) + " " +
           FourCC(QTSubstituteMovieDataRefType(movie));
}

// The text is searched for anywhere within the extension, so a length byte before it or a zero
// after it makes no difference. An answer of zero or less counts as an extension that is not
// there.
bool CarriesExtension(Movie movie, OSType type, const std::string& text) {
    char bytes[256];
    int32_t size = QTSubstituteMovieDataRefExtension(movie, type, bytes, sizeof bytes);
    // The string is built from an explicit length, so a zero byte within the extension does not
    // end the search early. The test of size comes first and keeps a negative answer from being
    // cast to a huge length.
    return size > 0 && std::string(bytes, static_cast<size_t>(size)).find(text) != std::string::npos;
}

// A movie from memory: also whether its data reference is named and typed.
std::string MadeFromMemory(World& w, const Value& result) {
    // Same rule as in MadeMovie: nil has nothing to look at, so the outcome is "nil" alone.
    if (result.object == nullptr) return "";
    Movie movie = QuickTimeMovieOf(result.object);
    std::string made = MadeMovie(w, result);
    // Without a movie there is no data reference to ask about, so the text ends with what
    // MadeMovie said.
    if (movie == nullptr) return made;
    // The name and the MIME type are reported separately because the opener can lose one and keep
    // the other. When the type is left off, the text ends "named untyped"; when the name is,
    // "unnamed typed".
    made += CarriesExtension(movie, 0x666E616D /* 'fnam' */, "clip.mov") ? " named" : " unnamed";
    made += CarriesExtension(movie, 0x6D696D65 /* 'mime' */, "video/quicktime") ? " typed" : " untyped";
    return made;
}

// Shows the variable that the GestaltZVK row passes by reference. With the look beside the result,
// a call that answers false but still wrote something would read differently from the allowed
// "false; variable 0x0".
std::string Variable(World& w, const Value&) { return "variable " + Hex(static_cast<uint32_t>(w.variable)); }

// The active movie the poll is to service.
void AnActiveMovie(World& w) { SetMovieActive(QuickTimeMovieOf(w.movie), 1); }
// The exact count is compared, so a poll that serviced the movie twice would read "serviced 2" and
// not match, just as "serviced 0" would not.
std::string Serviced(World& w, const Value&) {
    return "serviced " + std::to_string(QTSubstituteMovieTaskCount(QuickTimeMovieOf(w.movie)));
}

// A property as the host reads it; the reference the reading gave is given back.
std::string Property(HostObject instance, const char* property) {
    Value value = simhost::GetProperty(instance, property);
    // The description has to come before the release, since it reads the text or the class name
    // through the reference.
    std::string described = Describe(value);
    ReleaseResult(value);
    return described;
}

// Suits the setter rows: a setter gives no result, so OutcomeOf reports this look alone. The
// MovieVisualHueZVK setter row stores 0.5 and expects "reads 0", which shows that the value set is
// not kept.
std::string ReadsBack(HostObject instance, const char* property) { return "reads " + Property(instance, property); }

// ---- The player's controller, through QuickTime itself --------------------------------

Movie PlayerMovie(World& w) { return QuickTimeMovieOf(w.editableMovie); }

// Takes a start and a length, not an end: Select(w, 100, 200) covers 100 up to 300. The start is
// set before the duration. The answers of both actions are dropped, so a selection that was not
// made shows up only in what a look reads later.
void Select(World& w, TimeValue begin, TimeValue duration) {
    // A time record holds a 64-bit value in two halves; these times fit in the low one, so the
    // high one is 0. The scale is the movie's own, which lets a TimeValue go in without
    // conversion.
    TimeRecord start = {static_cast<uint32_t>(begin), 0, GetMovieTimeScale(PlayerMovie(w)), nullptr};
    MCDoAction(w.controller, mcActionSetSelectionBegin, &start);
    TimeRecord length = {static_cast<uint32_t>(duration), 0, GetMovieTimeScale(PlayerMovie(w)), nullptr};
    MCDoAction(w.controller, mcActionSetSelectionDuration, &length);
}

// Reads back the same pair that Select sets, as start+length: after Select(w, 100, 200) it gives
// "selection 100+200".
std::string Selection(World& w, const Value&) {
    // Both records start as zeros, so an action that fills nothing in reads as 0 and not as stray
    // memory.
    TimeRecord begin = {}, duration = {};
    MCDoAction(w.controller, mcActionGetSelectionBegin, &begin);
    MCDoAction(w.controller, mcActionGetSelectionDuration, &duration);
    return "selection " + std::to_string(begin.valueLow) + "+" + std::to_string(duration.valueLow);
}

// The null says that the time scale is not wanted. In the StepZVK row one step moves the time from
// 0 to 100, so "at 0" means that the step did not happen.
std::string CurrentTime(World& w, const Value&) {
    return "at " + std::to_string(MCGetCurrentTime(w.controller, nullptr));
}

// Only an answer of 1 counts as attached, so an error code reads "detached" too.
// ControlbarHeightZVK detaches the controller for a while, and this look shows whether it was
// attached again.
std::string Attachment(World& w, const Value&) {
    return MCIsControllerAttached(w.controller) == 1 ? "attached" : "detached";
}

// The player's movie beside the fixture it was made of.
std::string Length(World& w, const Value&) {
    // sourceMovie stands for the length before any edit. The durations are compared as plain time
    // values, each in its own movie's scale, so the look relies on the two movies having the same
    // scale.
    TimeValue now = GetMovieDuration(PlayerMovie(w)), fixture = GetMovieDuration(QuickTimeMovieOf(w.sourceMovie));
    return now == fixture ? "the fixture's length" : now > fixture ? "longer" : "shorter";
}

// A controller takes edits only while editing is enabled, so the rows for paste, clear and undo
// all start from here. It is set through QuickTime directly, which keeps the plug-in's own
// EditableZVK setter out of their preparation.
void EditingOn(World& w) { MCEnableEditing(w.controller, 1); }
// Half of the movie is selected so that a clear leaves it shorter but not empty. With the 300
// units that the SelectAllZVK row reports, the selection runs from 0 to 150.
void EditingOnWithASelection(World& w) {
    EditingOn(w);
    Select(w, 0, GetMovieDuration(PlayerMovie(w)) / 2);
}
// Undo needs an edit to take back. The clear goes straight to the controller, so the movie is
// already shorter when UndoZVK is called: success brings back "the fixture's length", and a
// failure stays at "shorter".
void EditingOnAfterAClear(World& w) {
    EditingOnWithASelection(w);
    MCClear(w.controller);
}

// As in Attachment, an answer other than 1 reads as off, an error code included.
std::string Editing(World& w, const Value&) {
    return MCIsEditingEnabled(w.controller) == 1 ? "editing on" : "editing off";
}

// The volume is QuickTime's fixed-point number with eight fraction bits, so 256 is full volume and
// the 128 of the setter row is half. It is read from the movie, not from the controller or the
// plug-in, so it shows whether the setter reached QuickTime.
std::string Volume(World& w, const Value&) { return "volume " + std::to_string(GetMovieVolume(PlayerMovie(w))); }

// Reports the text together with its flags, for example: shows "Loading" flags 4. A message that
// arrives with other flags therefore does not match the row.
std::string StatusShown(World& w, const Value&) {
    char text[256];
    int32_t flags = 0;
    int32_t length = QTSubstituteControllerStatusString(w.controller, text, sizeof text, &flags);
    // The buffer is not initialised, so it may be read only after a positive length.
    if (length <= 0) return "shows nothing";
    return "shows " + Quoted(text) + " flags " + std::to_string(flags);
}

// A setting action takes its Boolean in the pointer argument itself, not behind it, hence the 1
// cast to a pointer. The matching get actions in Option do want an address to write to.
void SetOption(World& w, int16_t setAction) { MCDoAction(w.controller, setAction, reinterpret_cast<void*>(1)); }
// There are three answers: a controller that refuses the action gives "unknown", which keeps a
// failed look apart from an option that is really off.
std::string Option(World& w, int16_t getAction) {
    Boolean value = 0;
    if (MCDoAction(w.controller, getAction, &value) != 0) return "unknown";
    return value ? "on" : "off";
}

// The overload without parameters, which a call by name cannot reach.
Value MovieChangedWithoutArguments(World& w) {
    // The text must match the registered declaration exactly, return type included, because it is
    // what tells this overload from the one that takes a movie.
    const MethodDefinition* method = MethodByDeclaration("Movieplayer", "MovieChangedZVK as integer");
    // An empty Value is described as "(none)", which none of this row's outcomes allow, so a
    // declaration that is not found shows up as a mismatch.
    if (method == nullptr) return Value();
    // The registered function is called directly with the player as its one argument. The cast has
    // to agree with the function in calling convention, parameters and result, since the compiler
    // cannot check it against the stored pointer.
    return Int(reinterpret_cast<int32_t(KIVO_CALL*)(HostObject)>(method->function)(w.player));
}

// ---- Class instances ----------------------------------------------------------------

void NewInstanceOf(World& w, const char* className) { w.instance = simhost::NewInstance(className); }

// Ends the instance by the way that fits how it was made, which instanceIsControl records:
// NewControlOf sets it, NewInstanceOf does not. A control is destroyed through the host, while a
// class instance loses the reference held here.
Value Destroyed(World& w) {
    if (w.instanceIsControl) {
        simhost::DestroyControl(w.instance);
    } else {
        simhost::Release(w.instance);
    }
    // Cleared so that nothing later in the run uses or releases the instance a second time.
    w.instance = nullptr;
    return Value();
}

// Fits a property write to the shape of a call. The empty result means that the outcome of a
// setter row consists of its look alone.
Value Set(HostObject instance, const char* name, const Value& value) {
    simhost::SetProperty(instance, name, value);
    return Value();
}

// ---- QTComponentInformationZVK ---------------------------------------------------------

void NewComponentCursor(World& w) { NewInstanceOf(w, "QTComponentInformationZVK"); }
// Rows that need a described cursor start here. NextComponent is the plug-in's own method and its
// answer is dropped, so the looks that follow say where the cursor came to stand.
void ComponentCursorOnFirst(World& w) {
    NewComponentCursor(w);
    On(w.instance, "NextComponent");
}

// This must be the same type as the "dhlr" that the NextComponentOfType row passes, because the
// look asks QuickTime for the first component of this type and compares it with the cursor.
const OSType kDataHandlerType = 0x64686C72;  // 'dhlr'

// Where the cursor stands, beside QuickTime's own first component (of a
// type), and whether its five strings describe it.
std::string Cursor(World& w, OSType type) {
    // The ID property gives the component as an integer; 0 means that the cursor has not moved
    // yet. Casting it back relies on a pointer fitting in that integer.
    Component id = reinterpret_cast<Component>(simhost::GetProperty(w.instance, "ID").integer);
    // Zero in a field of the description matches anything, so a type of 0 looks for the first
    // component of all, and the other four fields never narrow the search.
    ComponentDescription looking = {type, 0, 0, 0, 0};
    // Searching from null starts at the head of QuickTime's list, so this finds the component a
    // new cursor should reach first. The null ID is tested before the comparison so that an
    // unmoved cursor cannot equal a search that found nothing.
    std::string at = id == nullptr                                ? "before the first"
                     : id == FindNextComponent(nullptr, &looking) ? "on the first"
                                                                  : "on another";
    // Five strings, three of them four-character codes, make a full description. Any other mix
    // apart from none at all reads "partly described", a text that no row accepts, so a
    // half-filled cursor is caught.
    int strings = 0, fourBytes = 0;
    for (const char* name : {"Name", "Info", "Type", "SubType", "Manufacturer"}) {
        Value text = simhost::GetProperty(w.instance, name);
        // A nil string is not counted and carries no reference to give back.
        if (text.string == nullptr) continue;
        ++strings;
        // Name and Info are free text of any length; Type, SubType and Manufacturer must come out
        // at exactly four characters to count as codes.
        if (std::strcmp(name, "Name") != 0 && std::strcmp(name, "Info") != 0 &&
            simhost::TextOf(text.string).size() == 4) {
            ++fourBytes;
        }
        // The text has been measured by now, so the reference that the property read gave can go.
        ReleaseResult(text);
    }
    // The components the walks stop on first have a name and an information text.
    std::string described = strings == 0                     ? "undescribed"
                            : strings == 5 && fourBytes == 3 ? "described"
                                                             : "partly described";
    // Gives, for example, "on the first, described". After a failed description the first half
    // still says "on the first", because the cursor has already moved.
    return at + ", " + described;
}
// Type 0 matches every component, so this look goes with the rows that walk without a type.
std::string CursorOnAny(World& w, const Value&) { return Cursor(w, 0); }
// For the walk by type, where the first match need not be the first component in the whole list.
std::string CursorOnADataHandler(World& w, const Value&) { return Cursor(w, kDataHandlerType); }

// ---- The filter classes ------------------------------------------------------------------

void NewStatusFilter(World& w) {
    // The handlers are put on the new instance before anything attaches it, so whatever the
    // controller sends once it is attached has somewhere to arrive.
    NewInstanceOf(w, "QTStatusFilterZVK");
    HandleStatusFilterActions(w, w.instance);
}
void NewActionFilter(World& w) {
    // The same order as for the status filter: the instance first, then its handlers, and
    // attaching left to the row or to AttachedActionFilter.
    NewInstanceOf(w, "MoviePlayerActionFilterZVK");
    HandleActionFilterActions(w, w.instance);
}
// The starting point for the destructor, Close and filter rows, which need a filter already in
// place. The Attach row starts from NewStatusFilter instead, so that attaching is the call under
// test.
void AttachedStatusFilter(World& w) {
    NewStatusFilter(w);
    On(w.instance, "Attach", {Obj(w.player)});
}
// The counterpart for the action filter. Once attached, its rows expect both a status and an
// action to reach a handler, where the status filter's rows expect only the status.
void AttachedActionFilter(World& w) {
    NewActionFilter(w);
    On(w.instance, "Attach", {Obj(w.player)});
}

// Which of a status string and an action reach a handler now.
std::string Reaches(World& w, const Value&) { return "reaches " + ControllerActs(w); }

// The filter procedures are called by the controller: what the handler was
// given in the call, then what reaches it afterwards.
Value ControllerShowsStatus(World& w) {
    // Emptied first, so that handlerSaw afterwards holds only what the handler got during this
    // call, and stays empty if it was not called.
    w.handlerSaw.clear();
    // The controller is given a pointer to this text, so it is a writable array with static life
    // whose bytes stay valid after the function has returned.
    static char status[] = "Buffering";
    QTSubstituteControllerShowStatus(w.controller, status, kStatusStringIsStreamingStatus);
    return Value();
}
Value ControllerAsksTheVolume(World& w) {
    // Emptied for the same reason as in ControllerShowsStatus: a value left from earlier would
    // pass for one given now.
    w.handlerSaw.clear();
    // The action writes its answer here. The value itself is not looked at, as the row is about
    // the parameter that reaches the handler.
    int16_t volume = 0;
    QTSubstituteControllerPerformAction(w.controller, mcActionGetVolume, &volume);
    return Value();
}
// Joins two findings, for example: given "Buffering"; reaches status. The second half shows that
// the filter goes on working even when a value could not be made and the handler was given nil.
std::string GivenThenReaches(World& w, const Value& result) {
    // Taken down before Reaches makes the controller act again, which can call the handlers once
    // more. The markers nil and MemoryBlock stay bare while a status text is quoted, so the two
    // can be told apart in the outcome.
    std::string given = w.handlerSaw.empty()            ? "nothing"
                        : w.handlerSaw == "nil"         ? "nil"
                        : w.handlerSaw == "MemoryBlock" ? "MemoryBlock"
                                                        : Quoted(w.handlerSaw);
    return "given " + given + "; " + Reaches(w, result);
}

// ---- QTPictureMovieTrackZVK ----------------------------------------------------------------

void NewPictureTrack(World& w) { NewInstanceOf(w, "QTPictureMovieTrackZVK"); }
// Makes a track of 16 by 12 in the editable movie, with the same arguments as the CreateTrack row,
// so the later rows begin where that one ends.
void TrackCreated(World& w) {
    NewPictureTrack(w);
    On(w.instance, "CreateTrack", {Obj(w.editableMovie), Int(16), Int(12)});
}
// The steps build on each other: an instance, then its track, then a picture in it. The
// CloseTrack, Close and destructor rows start here so that there is something to finish or let go
// of.
void TrackWithAPicture(World& w) {
    TrackCreated(w);
    On(w.instance, "AddPicture", {Obj(w.picture)});
}
// Rows put this after the call in a comma expression, so that the error code becomes their result:
// AddPicture then reads "0; 1 sample(s)", or "-108; 0 sample(s)" after a failure.
Value LastError(World& w) { return simhost::GetProperty(w.instance, "Lasterror"); }

// Strings arrive quoted from Describe and nil arrives bare, so a codec that was never set reads
// "codec nil" and cannot be mistaken for one with odd text.
std::string Settings(World& w, const Value&) {
    return "codec " + Property(w.instance, "CompressionCodec") + ", depth " + Property(w.instance, "Depth") +
           ", quality " + Property(w.instance, "Quality");
}
// Adds the two timing properties to Settings, so the constructor row checks all five starting
// values at once. The RequestSettingsDialog row uses Settings alone, without the timing.
std::string Defaults(World& w, const Value& result) {
    return Settings(w, result) + ", scale " + Property(w.instance, "TimeScale") + ", frame " +
           Property(w.instance, "FrameDuration");
}
// The movie shows as its class name and the track just as kept or none, because the addresses
// themselves would differ between runs. CreateTrack can fail with the track already made, which is
// why "Lasterror -108" is allowed with either word.
std::string Track(World& w, const Value&) {
    return "Lasterror " + Property(w.instance, "Lasterror") + ", movie " + Property(w.instance, "Movie") + ", track " +
           (simhost::GetProperty(w.instance, "TrackHandle").integer != 0 ? "kept" : "none");
}
std::string Samples(World& w, const Value&) {
    // The property gives the media as an integer, which is cast back so that QuickTime itself can
    // be asked for the count and not the plug-in.
    auto media = reinterpret_cast<Media>(simhost::GetProperty(w.instance, "MediaHandle").integer);
    return std::to_string(GetMediaSampleCount(media)) + " sample(s)";
}
std::string TrackLength(World& w, const Value&) {
    // The leading colons are needed: the look named Track just above hides QuickTime's type of the
    // same name within this namespace.
    auto track = reinterpret_cast<::Track>(simhost::GetProperty(w.instance, "TrackHandle").integer);
    return "track " + std::to_string(GetTrackDuration(track)) + " long";
}
// No user is here to answer the dialog: it confirms other settings than the
// instance's own.
void TheDialogChoosesJpeg(World& w) {
    // The instance is made before the dialog's answer is set up, and the call under test comes
    // last and meets that answer.
    NewPictureTrack(w);
    // All three values differ from the defaults: jpeg against "rle ", 24 against 32, and 0x300,
    // which is 768, against 512. A setting that was not taken over therefore shows in the look.
    QTSubstituteSetCompressionDialogAnswer(kQTSubstituteDialogConfirmWith, 0x6A706567 /* 'jpeg' */, 24, 0x300);
}

// ---- Controls -------------------------------------------------------------------------

void NewControlOf(World& w, const char* controlName) {
    // The bounds run from 4 to 44 both ways, 40 by 40 pixels. Painted repeats these numbers when
    // it builds the picture to compare with, so a change here has to be made there too.
    w.instance = simhost::NewControl(controlName, w.window, {4, 4, 44, 44});
    // Tells Destroyed to end this instance through DestroyControl; releasing it like a class
    // instance would be the wrong way out for a control.
    w.instanceIsControl = true;
}
void NewStandardItem(World& w) { NewControlOf(w, "StandardToolbarItem"); }
void NewItem(World& w) { NewControlOf(w, "ToolbarItem"); }
// Fills in both things that the draw has to show and the destructor has to release. The ampersand
// in "&Save" is part of the stored caption, but the draw row expects "Save" without it.
void ItemWithCaptionAndImage(World& w) {
    NewItem(w);
    simhost::SetProperty(w.instance, "Caption", Str(Text(w, "&Save")));
    simhost::SetProperty(w.instance, "Image", Obj(w.picture));
}

// Reaches a behaviour slot that has no name to call it by. The record is looked up from the
// control's registration, so no instance is needed and none is prepared in these rows.
Value Slot(const char* controlName, int slot) {
    const ControlDefinition* record = simhost::FindControl(controlName);
    // Both the control and the slot may be absent, and either is passed over instead of being
    // called through null.
    if (record != nullptr && record->behaviour->slot[slot] != nullptr) {
        // The slot is called without arguments, which suits only functions that do nothing with
        // any. The rows use it for slots 9 and 10 alone.
        reinterpret_cast<void(KIVO_CALL*)()>(record->behaviour->slot[slot])();
    }
    return Value();
}

Value Drawn(World& w) {
    // The log is replaced with an empty one before drawing, so ItemDrawing reports this one draw
    // and nothing that was drawn during preparation.
    simhost::Drawn() = simhost::DrawLog();
    simhost::DrawControl(w.instance);
    return Value();
}

// The item's area of the window (bounds 4, 4, 44, 44 less the bottom 8
// rows): untouched, or showing the separator bitmap exactly as the system
// itself copies it there.
std::string Painted(World& w, const Value&) {
    // Only the area from 4, 4 to 44, 36 is ever read from this reference, so it need not have the
    // size of the window; it just has to contain that area.
    HostObject reference = simhost::NewGraphics(120, 60);
    HDC dc = static_cast<HDC>(simhost::DeviceContextOf(reference));
    // A null module name means the running program, so bitmap 305 is taken from the test
    // executable's own resources.
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(305));
    HDC memory = CreateCompatibleDC(dc);
    // The memory DC's first bitmap is kept, as it has to be selected again before the clean-up.
    HGDIOBJ own = SelectObject(memory, bitmap);
    // 40 columns and 32 rows: the item is 40 rows high, and the bottom 8 are left out.
    BitBlt(dc, 4, 4, 40, 32, memory, 0, 0, SRCCOPY);
    // The order matters: GDI does not delete a bitmap while it is selected into a DC, so the DC's
    // own one goes back in before DeleteObject.
    SelectObject(memory, own);
    DeleteObject(bitmap);
    DeleteDC(memory);
    // Both images are read before the reference graphics are released on the next line, since the
    // comparison below works on these pixels.
    simhost::Pixels expected = simhost::ReadPixels(reference), seen = simhost::ReadPixels(w.window);
    simhost::Release(reference);
    // Both start as true, and each pixel can only strike one or both out. One pass over the window
    // is enough to decide between the three answers.
    bool unpainted = true, painted = true;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            bool inside = x >= 4 && x < 44 && y >= 4 && y < 36;
            // The mask drops the top byte, which is no part of the colour. White is the untouched
            // state, so a single pixel of another colour rules out "unpainted".
            if ((seen.At(x, y) & 0xFFFFFF) != 0xFFFFFF) unpainted = false;
            // Within the area the pixel must equal the reference, and outside it must still be
            // white. A correct bitmap that spilled over the edge, or landed one pixel off,
            // therefore reads "damaged".
            if ((seen.At(x, y) & 0xFFFFFF) != (inside ? expected.At(x, y) & 0xFFFFFF : 0xFFFFFF)) painted = false;
        }
    }
    // "unpainted" is tested first, so it would also win if the bitmap were white all over and both
    // conditions held.
    return unpainted ? "unpainted" : painted ? "the separator bitmap" : "damaged";
}

// The constructor row expects "Type 1, enabled true". Both values are read through the host's
// property access, just as a program would see them.
std::string StandardItemState(World& w, const Value&) {
    return "Type " + Property(w.instance, "Type") + ", enabled " + Property(w.instance, "Enabled");
}

// The caption and the item identifier (the string at byte 28 of the item's
// data), as a new item holds them.
std::string ItemState(World& w, const Value&) {
    // Stays null if the item holds no identifier, which reads as an empty text and so as
    // "unidentified".
    HostString identifier = nullptr;
    // The pointer is copied out of the item's raw data because this string is not read through a
    // property here. No reference is taken with it, so none is released. The offset depends on the
    // layout of the item's data and has to move with it.
    std::memcpy(&identifier, simhost::InstanceDataOf(w.instance) + 28, sizeof identifier);
    std::string text = identifier != nullptr ? simhost::TextOf(identifier) : "";
    // Only the ending is fixed; what stands before it is not compared.
    const std::string kLast = ".genericToolbarItem";
    // The text must be longer than the ending, not just equal to it, so ".genericToolbarItem" with
    // nothing in front is "unidentified". That test comes first and keeps the subtraction from
    // wrapping below zero for a shorter text.
    bool identified = text.size() > kLast.size() && text.compare(text.size() - kLast.size(), kLast.size(), kLast) == 0;
    return "caption " + Property(w.instance, "Caption") + ", " + (identified ? "identified" : "unidentified");
}

// What the item's draw drew: its image, and its caption with the style and
// the graphics it was drawn with.
std::string ItemDrawing(World&, const Value&) {
    // Reads the log that Drawn emptied and refilled, so the row's call must have gone through
    // Drawn.
    const simhost::DrawLog& log = simhost::Drawn();
    std::string drawn = std::to_string(log.pictures.size()) + " picture(s)";
    for (const simhost::DrawnString& s : log.strings) {
        // Every detail that a failure can change is spelled out: text, font, position and target.
        // The x depends on the text: the row expects 8 for "Save" and 20, the middle of the
        // 40-pixel item, for an empty caption. An empty font name reads "no font".
        drawn += ", " + Quoted(s.text) + " in " + (s.font.empty() ? "no font" : s.font) + " " + std::to_string(s.size) +
                 " at " + std::to_string(s.x) + "," + std::to_string(s.y) + " on " +
                 (s.onControlGraphics ? "its own graphics" : "the window's");
    }
    return drawn;
}

// Begins with a comma so that it can follow ReadsBack in one look. The exact count is compared, so
// a setter that asked for two redraws would not match "redrawn 1".
std::string Redraws(World& w) { return ", redrawn " + std::to_string(simhost::InvalidationCount(w.instance)); }

// What a failure gives, and why where that is more than the neutral result.
Allowed Gives(std::vector<std::string> outcomes, const char* why = nullptr) {
    // The false means that the usual outcome is not accepted: once the failure has struck, the
    // outcome must be one of those listed.
    return Allowed{std::move(outcomes), false, why};
}
// The same, and the untouched outcome too: why is required.
Allowed OrUntouched(std::vector<std::string> outcomes, const char* why) {
    // With an empty list the usual outcome is the only one accepted. Rows use that form where a
    // failure is absorbed completely, as with a code that can be read from the string's own bytes.
    return Allowed{std::move(outcomes), true, why};
}

// The lambda captures nothing, so the plus turns it into a plain function pointer. The body must
// be one expression without a bare comma, since the preprocessor would split it there; rows that
// do two things wrap them in a second pair of parentheses, as in CALL((NewItem(w), Value())).
#define CALL(body)           \
    +[](World& w) -> Value { \
        (void)w;             \
        return body;         \
    }
// Like CALL, but the body is a statement and its value is dropped, so it suits only preparations
// whose result holds no reference to give back.
#define PREPARE(body) \
    +[](World& w) {   \
        (void)w;      \
        body;         \
    }
// The body can use both w and result by these names, and the casts to void silence the warning
// where it uses neither.
#define LOOK(body)                                      \
    +[](World& w, const Value& result) -> std::string { \
        (void)w;                                        \
        (void)result;                                   \
        return body;                                    \
    }

// Reasons shared by several rows.
const char kAnsweredAtOnce[] = "it answers at once, calling neither the host nor QuickTime";
// Given by the ToolbarItem setter rows. It applies only while those setters make no new host
// value; one that made a string or an object would need a host allowance instead.
const char kStoredOnly[] = "it stores into the instance's data; the host entries it calls make no value";
// Holds for these rows because codes such as qtim and dhlr are plain ASCII, whose bytes are the
// same in Mac Roman. A code with an accented letter could come out differently.
const char kUnconvertedCode[] =
    "a string the host cannot convert to Mac Roman gives its four-character code from its own bytes, the same code";

// A row either says why it cannot fail or lists what each kind of failure may give. The texts must
// match OutcomeOf to the letter: "true; stored 56000" is the result, a separator and the look; a
// call without a result shows its look alone. Preparations are chosen so that success and failure
// read differently, as in storing 28800 before setting 56000. The initialisers name their members,
// which C++ requires to stand in the order Scenario declares them.
const std::vector<Scenario> kScenarios = {
    // ---- Movora: module methods ----
    {.function = "LastQuickTimeErrorZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "0",
     .call = CALL(Module("LastQuickTimeErrorZVK")),
     .cannotFail =
         "GetMoviesError only reads QuickTime's last error: QuickTime counts it as no operation that can fail, "
         "and no host value is made"},
    {.function = "QuickTimeGetUsersConnectionSpeedZVK",
     .deliverable = "Movora",
     .neutral = "2800",
     .usual = "56000",
     .prepare = PREPARE(StoreSpeed(56000)),
     .call = CALL(Module("QuickTimeGetUsersConnectionSpeedZVK")),
     .quickTime = Gives({"2800"})},
    {.function = "QuickTimeSetUsersConnectionSpeedZVK(newspeed)",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; stored 56000",
     .prepare = PREPARE(StoreSpeed(28800)),
     .call = CALL(Module("QuickTimeSetUsersConnectionSpeedZVK", {Int(56000)})),
     .look = &SpeedLook,
     .quickTime = Gives({"false; stored 28800"})},
    {.function = "QuickTimePollZVK",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "serviced 1",
     .prepare = &AnActiveMovie,
     .call = CALL(Module("QuickTimePollZVK")),
     .look = &Serviced,
     .cannotFail = "the poll's GetGWorld, MoviesTask and SetGWorld answer nothing, and QuickTime counts none of them "
                   "as an operation that can fail; no host value is made"},
    {.function = "OpenMovieFromMemoryBlockZVK(mem, offset, size, name, mime)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x501 'ptr ' named typed",
     .call =
         +[](World& w) {
             // Written out by hand because it takes two statements, which CALL cannot hold. The
             // block is a local of this lambda, so it is gone before the look examines the Movie.
             HeldObject block(simhost::NewMemoryBlock(w.movieBytes.data()));
             // The block was made from an address alone, so the length goes in as an argument:
             // offset 0 and the full size cover the whole fixture.
             return Module("OpenMovieFromMemoryBlockZVK",
                           {Obj(block), Int(0), Int(static_cast<int32_t>(w.movieBytes.size())),
                            Str(Text(w, "clip.mov")), Str(Text(w, "video/quicktime"))});
         },
     .look = &MadeFromMemory,
     .quickTime = Gives({"nil", "Movie; flags 0x501 'ptr ' named untyped", "Movie; flags 0x501 'ptr ' unnamed typed"},
                        "a MIME type or a name that cannot be copied into a handle or attached is left off and "
                        "the opener carries on"),
     .host = Gives({"nil"})},
    {.function = "OpenMovieFromStringZVK(data, name, mime)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x501 'ptr ' named typed",
     .call = CALL(Module("OpenMovieFromStringZVK", {Str(Text(w, std::string(w.movieBytes.begin(), w.movieBytes.end()))),
                                                    Str(Text(w, "clip.mov")), Str(Text(w, "video/quicktime"))})),
     .look = &MadeFromMemory,
     .quickTime = Gives({"nil", "Movie; flags 0x501 'ptr ' named untyped", "Movie; flags 0x501 'ptr ' unnamed typed"},
                        "a MIME type or a name that cannot be copied into a handle or attached is left off and "
                        "the opener carries on"),
     .host = Gives({"nil"})},
    {.function = "OpenMovieHandleZVK(moviehandle)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; the movie handed",
     .prepare = &HandAMovie,
     .call = CALL(Handed(w, Module("OpenMovieHandleZVK", {Int(reinterpret_cast<int32_t>(w.handedMovie))}))),
     .look = &StandsForTheHandedMovie,
     .host = Gives({"nil"})},
    {.function = "OpenEditableMovieHandleZVK(moviehandle)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "EditableMovie; the movie handed",
     .prepare = &HandAMovie,
     .call = CALL(Handed(w, Module("OpenEditableMovieHandleZVK", {Int(reinterpret_cast<int32_t>(w.handedMovie))}))),
     .look = &StandsForTheHandedMovie,
     .host = Gives({"nil"})},
    {.function = "GestaltZVK(code, result)",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; variable 0x7608000",
     .call = CALL(Module("GestaltZVK", {Str(Text(w, "qtim")), Value::ByRef(&w.variable)})),
     .look = &Variable,
     .quickTime = Gives({"false; variable 0x0"}),
     .host = OrUntouched({}, kUnconvertedCode)},
    {.function = "OpenMovieURLZVK(url, flags)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x1 'url '",
     .call = CALL(Module("OpenMovieURLZVK", {Str(Text(w, FixtureUrl("animation-rle.mov"))), Int(0)})),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "QTRegisterAccessKeyZVK(accessKeyType, flags, accessKey)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; registered",
     .call = CALL(Module("QTRegisterAccessKeyZVK", {Str(Text(w, kKeyType)), Int(0), Str(Text(w, "secret"))})),
     .look = &KeyRegistration,
     .quickTime = Gives({"-108; not registered"})},
    {.function = "QTUnregisterAccessKeyZVK(accessKeyType, flags, accessKey)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; not registered",
     .prepare = PREPARE(Module("QTRegisterAccessKeyZVK", {Str(Text(w, kKeyType)), Int(0), Str(Text(w, "secret"))})),
     .call = CALL(Module("QTUnregisterAccessKeyZVK", {Str(Text(w, kKeyType)), Int(0), Str(Text(w, "secret"))})),
     .look = &KeyRegistration,
     .quickTime = Gives({"-108; registered"})},
    {.function = "OpenURLMovieZVK(url)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x1 'url '",
     .call = CALL(Module("OpenURLMovieZVK", {Str(Text(w, FixtureUrl("animation-rle.mov")))})),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},

    // ---- Movora: Movie ----
    {.function = "movie.MovieVisualHueZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "0",
     .call = CALL(simhost::GetProperty(w.movie, "MovieVisualHueZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualHueZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reads 0",
     .call = CALL(Set(w.movie, "MovieVisualHueZVK", Value::Real(0.5))),
     .look = LOOK(ReadsBack(w.movie, "MovieVisualHueZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualSaturationZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "0",
     .call = CALL(simhost::GetProperty(w.movie, "MovieVisualSaturationZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualSaturationZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reads 0",
     .call = CALL(Set(w.movie, "MovieVisualSaturationZVK", Value::Real(0.5))),
     .look = LOOK(ReadsBack(w.movie, "MovieVisualSaturationZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualBrightnessZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "0",
     .call = CALL(simhost::GetProperty(w.movie, "MovieVisualBrightnessZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualBrightnessZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reads 0",
     .call = CALL(Set(w.movie, "MovieVisualBrightnessZVK", Value::Real(0.5))),
     .look = LOOK(ReadsBack(w.movie, "MovieVisualBrightnessZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualContrastZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "0",
     .call = CALL(simhost::GetProperty(w.movie, "MovieVisualContrastZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MovieVisualContrastZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reads 0",
     .call = CALL(Set(w.movie, "MovieVisualContrastZVK", Value::Real(0.5))),
     .look = LOOK(ReadsBack(w.movie, "MovieVisualContrastZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "movie.MoviePollZVK",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "serviced 1",
     .prepare = &AnActiveMovie,
     .call = CALL(On(w.movie, "MoviePollZVK")),
     .look = &Serviced,
     .cannotFail = "getMovieMovie makes no value, and the poll's GetGWorld, MoviesTask and SetGWorld answer nothing "
                   "and are no operations that can fail"},

    // ---- Movora: FolderItem and Picture ----
    {.function = "folderitem.IsMovieFileZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .call = CALL(On(w.movieItem, "IsMovieFileZVK")),
     .quickTime = OrUntouched({"false"},
                              "when the file's Finder information cannot be read, the importer search is made instead, "
                              "and it finds the movie importer of the same file"),
     .host = Gives({"false"})},
    {.function = "folderitem.IsPictureFileZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .call = CALL(On(w.pictureItem, "IsPictureFileZVK")),
     .quickTime = Gives({"false"}),
     .host = Gives({"false"})},
    {.function = "folderitem.MakeThumbnailPictureZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "nil",
     .call = CALL(On(w.pictureItem, "MakeThumbnailPictureZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "folderitem.OpenAsMovieZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x5 'alis'",
     .call = CALL(On(w.movieItem, "OpenAsMovieZVK")),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "folderitem.OpenAsEditableMovieZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "EditableMovie; flags 0x5 'alis'",
     .call = CALL(On(w.movieItem, "OpenAsEditableMovieZVK")),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "folderitem.OpenAsMovieWithFlagsZVK(flags)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x5 'alis'",
     .call = CALL(On(w.movieItem, "OpenAsMovieWithFlagsZVK", {Int(1)})),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "folderitem.OpenAsEditableMovieWithFlagsZVK(flags)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "EditableMovie; flags 0x5 'alis'",
     .call = CALL(On(w.movieItem, "OpenAsEditableMovieWithFlagsZVK", {Int(1)})),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "folderitem.OpenAsMovieWithPropertiesZVK(RateChangesPreservePitch, Async, quality)",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "Movie; flags 0x1 'url '",
     .call = CALL(On(w.movieItem, "OpenAsMovieWithPropertiesZVK", {Bool(true), Bool(false), Int(-1)})),
     .look = &MadeMovie,
     .quickTime = Gives({"nil"}),
     .host = Gives({"nil"})},
    {.function = "picture.MakeThumbnailPictureZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "nil",
     .call = CALL(On(w.picture, "MakeThumbnailPictureZVK")),
     .cannotFail = kAnsweredAtOnce},

    // ---- Movora: MoviePlayer ----
    {.function = "Movieplayer.StepZVK(value)",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "at 100",
     .call = CALL(On(w.player, "StepZVK", {Int(1)})),
     .look = &CurrentTime,
     .quickTime = Gives({"at 0"})},
    {.function = "Movieplayer.SelectAllZVK",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "selection 0+300",
     .prepare = PREPARE(Select(w, 100, 0)),
     .call = CALL(On(w.player, "SelectAllZVK")),
     .look = &Selection,
     .quickTime = Gives({"selection 100+0", "selection 0+0"},
                        "when the duration action fails after the start action, the start has moved to 0 and the "
                        "method drops the action's answer")},
    {.function = "Movieplayer.SelectNoneZVK",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "selection 100+0",
     .prepare = PREPARE(Select(w, 100, 200)),
     .call = CALL(On(w.player, "SelectNoneZVK")),
     .look = &Selection,
     .quickTime = Gives({"selection 100+200"})},
    {.function = "Movieplayer.RedrawZVK",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "(none)",
     .call = CALL(On(w.player, "RedrawZVK")),
     .cannotFail = "it does nothing on this platform"},
    {.function = "Movieplayer.ControlbarHeightZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "16; attached",
     .call = CALL(On(w.player, "ControlbarHeightZVK")),
     .look = &Attachment,
     .quickTime = Gives({"0; attached", "16; detached"},
                        "a controller that cannot say whether it is attached, cannot be detached or gives no bounds "
                        "leaves no height to measure (0); when only attaching it again fails, the height was "
                        "measured and the controller stays detached")},
    {.function = "Movieplayer.PasteZVK(source)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; longer",
     .prepare = &EditingOn,
     .call = CALL(On(w.player, "PasteZVK", {Obj(w.sourceMovie)})),
     .look = &Length,
     .quickTime = Gives({"-108; the fixture's length"})},
    {.function = "Movieplayer.MovieChangedZVK(themovie)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0",
     .call = CALL(On(w.player, "MovieChangedZVK", {Obj(w.editableMovie)})),
     .quickTime = Gives({"-108"}),
     .withoutAnEntry = "-2010"},  // without getMovieMovie no movie is passed on, and QuickTime answers invalidMovie
    {.function = "Movieplayer.CutZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "nil",
     .call = CALL(On(w.player, "CutZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "Movieplayer.CopyZVK",
     .deliverable = "Movora",
     .neutral = "nil",
     .usual = "nil",
     .call = CALL(On(w.player, "CopyZVK")),
     .cannotFail = kAnsweredAtOnce},
    {.function = "Movieplayer.ClearZVK",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; shorter",
     .prepare = &EditingOnWithASelection,
     .call = CALL(On(w.player, "ClearZVK")),
     .look = &Length,
     .quickTime = Gives({"-108; the fixture's length"})},
    {.function = "Movieplayer.UndoZVK",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; the fixture's length",
     .prepare = &EditingOnAfterAClear,
     .call = CALL(On(w.player, "UndoZVK")),
     .look = &Length,
     .quickTime = Gives({"-108; shorter"})},
    {.function = "Movieplayer.MovieChangedZVK",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0",
     .call = CALL(MovieChangedWithoutArguments(w)),
     .quickTime = Gives({"-108", "-2010"},
                        "when the controller cannot give its movie, MCMovieChanged is asked about no movie and "
                        "answers invalidMovie (-2010), which is passed on")},
    {.function = "Movieplayer.EditableZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .prepare = &EditingOn,
     .call = CALL(simhost::GetProperty(w.player, "EditableZVK")),
     .quickTime = Gives({"false"})},
    {.function = "Movieplayer.EditableZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "editing on",
     .call = CALL(Set(w.player, "EditableZVK", Bool(true))),
     .look = &Editing,
     .quickTime = Gives({"editing off"})},
    {.function = "Movieplayer.VolumeZVK",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "256",
     .call = CALL(simhost::GetProperty(w.player, "VolumeZVK")),
     .quickTime = Gives({"0"})},
    {.function = "Movieplayer.VolumeZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "volume 128",
     .call = CALL(Set(w.player, "VolumeZVK", Int(128))),
     .look = &Volume,
     .quickTime = Gives({"volume 256"})},
    {.function = "Movieplayer.ShowStatusMessage(message)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; shows \"Loading\" flags 4",
     .call = CALL(On(w.player, "ShowStatusMessage", {Str(Text(w, "Loading"))})),
     .look = &StatusShown,
     .quickTime = Gives({"-108; shows nothing"})},
    {.function = "Movieplayer.PlaySelectionZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .prepare = PREPARE(SetOption(w, mcActionSetPlaySelection)),
     .call = CALL(simhost::GetProperty(w.player, "PlaySelectionZVK")),
     .quickTime = Gives({"false"})},
    {.function = "Movieplayer.PlaySelectionZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "on",
     .call = CALL(Set(w.player, "PlaySelectionZVK", Bool(true))),
     .look = LOOK(Option(w, mcActionGetPlaySelection)),
     .quickTime = Gives({"off"})},
    {.function = "Movieplayer.PlayEveryFrameZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .prepare = PREPARE(SetOption(w, mcActionSetPlayEveryFrame)),
     .call = CALL(simhost::GetProperty(w.player, "PlayEveryFrameZVK")),
     .quickTime = Gives({"false"})},
    {.function = "Movieplayer.PlayEveryFrameZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "on",
     .call = CALL(Set(w.player, "PlayEveryFrameZVK", Bool(true))),
     .look = LOOK(Option(w, mcActionGetPlayEveryFrame)),
     .quickTime = Gives({"off"})},
    {.function = "Movieplayer.KeysEnabledZVK",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true",
     .prepare = PREPARE(SetOption(w, mcActionSetKeysEnabled)),
     .call = CALL(simhost::GetProperty(w.player, "KeysEnabledZVK")),
     .quickTime = Gives({"false"})},
    {.function = "Movieplayer.KeysEnabledZVK=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "on",
     .call = CALL(Set(w.player, "KeysEnabledZVK", Bool(true))),
     .look = LOOK(Option(w, mcActionGetKeysEnabled)),
     .quickTime = Gives({"off"})},

    // ---- Movora: QTComponentInformationZVK ----
    {.function = "QTComponentInformationZVK constructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "before the first, undescribed",
     .call = CALL((NewComponentCursor(w), Value())),
     .look = &CursorOnAny,
     .cannotFail = "its one QuickTime request is answered without being looked at and QuickTime counts it as no "
                   "operation that can fail; no host value is made"},
    {.function = "QTComponentInformationZVK destructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "(none)",
     .prepare = &ComponentCursorOnFirst,
     .call = CALL(Destroyed(w)),
     .cannotFail = "it only releases the five strings"},
    {.function = "QTComponentInformationZVK.Close",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "on the first, undescribed",
     .prepare = &ComponentCursorOnFirst,
     .call = CALL(On(w.instance, "Close")),
     .look = &CursorOnAny,
     .cannotFail = "it only releases the five strings"},
    {.function = "QTComponentInformationZVK.GetComponentVersion",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "458752",
     .prepare = &ComponentCursorOnFirst,
     .call = CALL(On(w.instance, "GetComponentVersion")),
     .quickTime = Gives({"0"})},
    {.function = "QTComponentInformationZVK.NextComponent",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; on the first, described",
     .prepare = &NewComponentCursor,
     .call = CALL(On(w.instance, "NextComponent")),
     .look = &CursorOnAny,
     .quickTime = Gives({"false; on the first, undescribed"},
                        "the component was found before its description failed: the cursor stands on it, "
                        "undescribed"),
     .host = Gives({"false; on the first, undescribed"},
                   "a description the host cannot make strings of is none: the cursor stands on the component, "
                   "undescribed")},
    {.function = "QTComponentInformationZVK.NextComponentOfType(type)",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; on the first, described",
     .prepare = &NewComponentCursor,
     .call = CALL(On(w.instance, "NextComponentOfType", {Str(Text(w, "dhlr"))})),
     .look = &CursorOnADataHandler,
     .quickTime = Gives({"false; on the first, undescribed"},
                        "the component was found before its description failed: the cursor stands on it, "
                        "undescribed"),
     .host = OrUntouched({"false; on the first, undescribed"},
                         "a type the host cannot convert is read from the string's own bytes, the same code; a "
                         "description the host cannot make strings of is none: the cursor stands on the component, "
                         "undescribed")},
    {.function = "QTComponentInformationZVK.CountComponents",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "19",
     .prepare = &NewComponentCursor,
     .call = CALL(On(w.instance, "CountComponents")),
     .cannotFail = "QuickTime counts CountComponents as no operation that can fail, and no host value is made"},
    {.function = "QTComponentInformationZVK.CountComponentsOfType(type)",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "3",
     .prepare = &NewComponentCursor,
     .call = CALL(On(w.instance, "CountComponentsOfType", {Str(Text(w, "dhlr"))})),
     .host = OrUntouched({}, kUnconvertedCode)},

    // ---- Movora: the filter classes ----
    {.function = "QTStatusFilterZVK constructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .call = CALL((NewStatusFilter(w), Value())),
     .look = &Reaches,
     .cannotFail = "it only fills the class's procedure cell"},
    {.function = "QTStatusFilterZVK destructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .prepare = &AttachedStatusFilter,
     .call = CALL(Destroyed(w)),
     .look = &Reaches,
     .quickTime = OrUntouched({},
                              "the instance is gone whatever the controller answers: a filter it would not let go of "
                              "keeps a dead cell, which reaches no handler")},
    {.function = "QTStatusFilterZVK.Close",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .prepare = &AttachedStatusFilter,
     .call = CALL(On(w.instance, "Close")),
     .look = &Reaches,
     .quickTime = OrUntouched({},
                              "Close detaches whatever the controller answers: a filter it would not let go of keeps a "
                              "dead cell, which reaches no handler")},
    {.function = "QTStatusFilterZVK.Attach(mplayer)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; reaches status",
     .prepare = &NewStatusFilter,
     .call = CALL(On(w.instance, "Attach", {Obj(w.player)})),
     .look = &Reaches,
     .quickTime = Gives({"-108; reaches none"})},
    {.function = "QTStatusFilterZVK filter",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "given \"Buffering\"; reaches status",
     .prepare = &AttachedStatusFilter,
     .call = CALL(ControllerShowsStatus(w)),
     .look = &GivenThenReaches,
     .host = Gives({"given nil; reaches status"}, "a status text the host cannot make arrives as nil"),
     .offeredWith = "QTStatusFilterZVK.Attach(mplayer)"},
    {.function = "MoviePlayerActionFilterZVK constructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .call = CALL((NewActionFilter(w), Value())),
     .look = &Reaches,
     .cannotFail = "it only fills the class's procedure cell"},
    {.function = "MoviePlayerActionFilterZVK destructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .prepare = &AttachedActionFilter,
     .call = CALL(Destroyed(w)),
     .look = &Reaches,
     .quickTime = OrUntouched({},
                              "the instance is gone whatever the controller answers: a filter it would not let go of "
                              "keeps a dead cell, which reaches no handler")},
    {.function = "MoviePlayerActionFilterZVK.Close",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reaches none",
     .prepare = &AttachedActionFilter,
     .call = CALL(On(w.instance, "Close")),
     .look = &Reaches,
     .quickTime = OrUntouched({},
                              "Close detaches whatever the controller answers: a filter it would not let go of keeps a "
                              "dead cell, which reaches no handler")},
    {.function = "MoviePlayerActionFilterZVK.Attach(mplayer)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; reaches status, action",
     .prepare = &NewActionFilter,
     .call = CALL(On(w.instance, "Attach", {Obj(w.player)})),
     .look = &Reaches,
     .quickTime = Gives({"-108; reaches none"})},
    {.function = "MoviePlayerActionFilterZVK filter",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "given MemoryBlock; reaches status, action",
     .prepare = &AttachedActionFilter,
     .call = CALL(ControllerAsksTheVolume(w)),
     .look = &GivenThenReaches,
     .host = Gives({"given nil; reaches status, action"}, "a parameter the host cannot wrap arrives as nil"),
     .offeredWith = "MoviePlayerActionFilterZVK.Attach(mplayer)"},

    // ---- Movora: QTPictureMovieTrackZVK ----
    {.function = "QTPictureMovieTrackZVK constructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "codec \"rle \", depth 32, quality 512, scale 600, frame 1",
     .call = CALL((NewPictureTrack(w), Value())),
     .look = &Defaults,
     .host = Gives({"codec nil, depth 32, quality 512, scale 600, frame 1"},
                   "a compressor type the host cannot make is left nil, which stands for \"rle \"")},
    {.function = "QTPictureMovieTrackZVK destructor",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "(none)",
     .prepare = &TrackWithAPicture,
     .call = CALL(Destroyed(w)),
     .cannotFail = "it only disposes of and unlocks what the track held and releases references: QuickTime counts "
                   "none of that as an operation that can fail, and no host value is made"},
    {.function = "QTPictureMovieTrackZVK.Close",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "Lasterror 0, movie nil, track none",
     .prepare = &TrackWithAPicture,
     .call = CALL(On(w.instance, "Close")),
     .look = &Track,
     .cannotFail = "it only disposes of and unlocks what the track held and releases references: QuickTime counts "
                   "none of that as an operation that can fail, and no host value is made"},
    {.function = "QTPictureMovieTrackZVK.CreateTrack(TargetMovie, width, height)",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; Lasterror 0, movie EditableMovie, track kept",
     .prepare = &NewPictureTrack,
     .call = CALL(On(w.instance, "CreateTrack", {Obj(w.editableMovie), Int(16), Int(12)})),
     .look = &Track,
     .quickTime = Gives({"false; Lasterror -108, movie EditableMovie, track none",
                         "false; Lasterror -108, movie EditableMovie, track kept",
                         "false; Lasterror 0, movie EditableMovie, track kept"},
                        "a failed step keeps what the steps before it made; the description handle is the one "
                        "failure that leaves Lasterror 0"),
     .host = OrUntouched({}, kUnconvertedCode)},
    {.function = "QTPictureMovieTrackZVK.AddPicture(p)",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; 1 sample(s)",
     .prepare = &TrackCreated,
     .call = CALL((On(w.instance, "AddPicture", {Obj(w.picture)}), LastError(w))),
     .look = &Samples,
     .quickTime = Gives({"-108; 0 sample(s)"}),
     .host = OrUntouched({}, kUnconvertedCode)},
    {.function = "QTPictureMovieTrackZVK.CloseTrack",
     .deliverable = "Movora",
     .neutral = "-1",
     .usual = "0; track 1000 long",
     .prepare = &TrackWithAPicture,
     .call = CALL((On(w.instance, "CloseTrack"), LastError(w))),
     .look = &TrackLength,
     .quickTime = OrUntouched({"-108; track 0 long"},
                              "the answer of EndMediaEdits is not used: the media goes into the track all the same")},
    {.function = "QTPictureMovieTrackZVK.RequestSettingsDialog(pic)",
     .deliverable = "Movora",
     .neutral = "false",
     .usual = "true; codec \"jpeg\", depth 24, quality 768",
     .prepare = &TheDialogChoosesJpeg,
     .call = CALL(On(w.instance, "RequestSettingsDialog", {Obj(w.picture)})),
     .look = &Settings,
     .quickTime = OrUntouched({"false; codec \"rle \", depth 32, quality 512"},
                              "the answer of SCSetInfo, which hands the dialog its starting values, is not used"),
     .host = OrUntouched({"false; codec \"rle \", depth 32, quality 512"},
                         "a codec the host cannot convert gives the dialog its code from its own bytes; a chosen "
                         "compressor type the host cannot make a string of leaves the settings as they were")},
    {.function = "QTPictureMovieTrackZVK.FrameDuration",
     .deliverable = "Movora",
     .neutral = "0",
     .usual = "1",
     .prepare = &NewPictureTrack,
     .call = CALL(simhost::GetProperty(w.instance, "FrameDuration")),
     .cannotFail = "it reads the instance's data"},
    {.function = "QTPictureMovieTrackZVK.FrameDuration=",
     .deliverable = "Movora",
     .neutral = "(none)",
     .usual = "reads 0.25",
     .prepare = &NewPictureTrack,
     .call = CALL(Set(w.instance, "FrameDuration", Value::Real(0.25))),
     .look = LOOK(ReadsBack(w.instance, "FrameDuration")),
     .cannotFail = "it writes the instance's data"},

    // ---- Tabrin: StandardToolbarItem ----
    {.function = "StandardToolbarItem constructor",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "Type 1, enabled true",
     .call = CALL((NewStandardItem(w), Value())),
     .look = &StandardItemState,
     .cannotFail = "it writes the item's data"},
    {.function = "StandardToolbarItem destructor",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .prepare = &NewStandardItem,
     .call = CALL(Destroyed(w)),
     .cannotFail = "it only releases IdentifierOther"},
    {.function = "StandardToolbarItem draw",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "the separator bitmap",
     .prepare = &NewStandardItem,
     .call = CALL(Drawn(w)),
     .look = &Painted,
     .gdi = OrUntouched({"unpainted"},
                        "the copy is made before the failing clean-up step (putting the memory DC's own bitmap back, "
                        "deleting the bitmap or the memory DC); a deletion made to fail leaves its object and nothing "
                        "else")},
    {.function = "StandardToolbarItem slot 9",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .call = CALL(Slot("StandardToolbarItem", 9)),
     .cannotFail = "it does nothing"},
    {.function = "StandardToolbarItem slot 10",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .call = CALL(Slot("StandardToolbarItem", 10)),
     .cannotFail = "it does nothing"},
    {.function = "StandardToolbarItem.Handle",
     .deliverable = "Tabrin",
     .neutral = "0",
     .usual = "0",
     .prepare = &NewStandardItem,
     .call = CALL(On(w.instance, "Handle")),
     .cannotFail = "it reads the item's data"},
    {.function = "StandardToolbarItem.Enabled=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads false",
     .prepare = &NewStandardItem,
     .call = CALL(Set(w.instance, "Enabled", Bool(false))),
     .look = LOOK(ReadsBack(w.instance, "Enabled")),
     .cannotFail = "it writes the item's data"},

    // ---- Tabrin: ToolbarItem ----
    {.function = "ToolbarItem constructor",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "caption \"Untitled\", identified",
     .call = CALL((NewItem(w), Value())),
     .look = &ItemState,
     .host = Gives({"caption nil, identified", "caption \"Untitled\", unidentified"},
                   "a caption or an identifier the host cannot make is left nil")},
    {.function = "ToolbarItem destructor",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .prepare = &ItemWithCaptionAndImage,
     .call = CALL(Destroyed(w)),
     .cannotFail = "it only releases its strings and its image"},
    {.function = "ToolbarItem draw",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "1 picture(s), \"Save\" in Helvetica 10 at 8,37 on its own graphics",
     .prepare = &ItemWithCaptionAndImage,
     .call = CALL(Drawn(w)),
     .look = &ItemDrawing,
     .host = Gives({"1 picture(s), \"Save\" in Helvetica 10 at 8,37 on the window's",
                    "1 picture(s), \"\" in Helvetica 10 at 20,37 on its own graphics",
                    "1 picture(s), \"Save\" in no font 10 at 8,37 on its own graphics"},
                   "without graphics of its own the item draws its caption with the window's; a caption the host "
                   "cannot interpret is drawn as nil, and a font name it cannot make is none")},
    {.function = "ToolbarItem slot 9",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .call = CALL(Slot("ToolbarItem", 9)),
     .cannotFail = "it does nothing"},
    {.function = "ToolbarItem slot 10",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "(none)",
     .call = CALL(Slot("ToolbarItem", 10)),
     .cannotFail = "it does nothing"},
    {.function = "ToolbarItem.Handle",
     .deliverable = "Tabrin",
     .neutral = "0",
     .usual = "0",
     .prepare = &NewItem,
     .call = CALL(On(w.instance, "Handle")),
     .cannotFail = "it reads the item's data"},
    {.function = "ToolbarItem.SetImageFromIcon(Creator, Type)",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads nil",
     .prepare = &NewItem,
     .call = CALL(On(w.instance, "SetImageFromIcon", {Str(Text(w, "ttxt")), Str(Text(w, "TEXT"))})),
     .look = LOOK(ReadsBack(w.instance, "Image")),
     .cannotFail = "it does nothing on this platform"},
    {.function = "ToolbarItem.Enabled=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads false",
     .prepare = &NewItem,
     .call = CALL(Set(w.instance, "Enabled", Bool(false))),
     .look = LOOK(ReadsBack(w.instance, "Enabled")),
     .cannotFail = kStoredOnly},
    {.function = "ToolbarItem.Caption=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads \"&Open\", redrawn 1",
     .prepare = &NewItem,
     .call = CALL(Set(w.instance, "Caption", Str(Text(w, "&Open")))),
     .look = LOOK(ReadsBack(w.instance, "Caption") + Redraws(w)),
     .cannotFail = kStoredOnly},
    {.function = "ToolbarItem.HelpTag=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads \"Opens\"",
     .prepare = &NewItem,
     .call = CALL(Set(w.instance, "HelpTag", Str(Text(w, "Opens")))),
     .look = LOOK(ReadsBack(w.instance, "HelpTag")),
     .cannotFail = kStoredOnly},
    {.function = "ToolbarItem.HelpTagLong=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads \"Opens a document\"",
     .prepare = &NewItem,
     .call = CALL(Set(w.instance, "HelpTagLong", Str(Text(w, "Opens a document")))),
     .look = LOOK(ReadsBack(w.instance, "HelpTagLong")),
     .cannotFail = kStoredOnly},
    {.function = "ToolbarItem.Image=",
     .deliverable = "Tabrin",
     .neutral = "(none)",
     .usual = "reads Picture, redrawn 1",
     .prepare = &NewItem,
     .call = CALL(Set(w.instance, "Image", Obj(w.picture))),
     .look = LOOK(ReadsBack(w.instance, "Image") + Redraws(w)),
     .cannotFail = kStoredOnly},
};

#undef CALL
#undef PREPARE
#undef LOOK

}  // namespace

// Gives the table itself, not a copy, so references to its rows stay valid for the rest of the
// program. The table is filled during static initialisation, so code in other files should call
// this only once that is over.
const std::vector<Scenario>& Scenarios() { return kScenarios; }

// Returns copies in the order of the table. The name must match exactly, as in "Movora" or
// "Tabrin"; an unknown one gives an empty list and no error, so a caller that loops over it would
// simply run nothing.
std::vector<Scenario> ScenariosOf(const std::string& deliverable) {
    std::vector<Scenario> chosen;
    for (const Scenario& s : kScenarios) {
        // With a std::string on the left this compares the text, not the addresses of two strings.
        if (deliverable == s.deliverable) chosen.push_back(s);
    }
    return chosen;
}

// The reference returned can point into the scenario passed in, so that scenario has to outlive
// its use; a temporary must not be passed.
const Allowed& AllowedAfter(const Scenario& scenario, Injection injection) {
    // Static, so that a reference to it can be returned. It lists no outcomes and serves runs in
    // which nothing is made to fail.
    static const Allowed kNothing;
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a new kind of injection that was not added here. The same holds for the switch in
    // NameOf.
    switch (injection) {
        case Injection::QuickTimeOperation: return scenario.quickTime;
        case Injection::HostValue: return scenario.host;
        case Injection::GdiCall: return scenario.gdi;
        case Injection::None: break;
    }
    return kNothing;
}

// Words for a report on which failure was armed. They are string literals, so the pointer stays
// valid and is not to be freed.
const char* NameOf(Injection injection) {
    switch (injection) {
        case Injection::QuickTimeOperation: return "QuickTime operation";
        case Injection::HostValue: return "nil host value";
        case Injection::GdiCall: return "GDI call";
        case Injection::None: break;
    }
    return "nothing";
}

// The rows are written in these forms, so a change here changes what nearly all of them must say.
// Objects appear by class name and not by address, which keeps the text the same from run to run.
std::string Describe(const Value& value) {
    char number[32];
    switch (value.kind) {
        case ValueKind::Nothing: return "(none)";
        case ValueKind::Integer: return std::to_string(value.integer);
        case ValueKind::Boolean: return value.boolean ? "true" : "false";
        // Both widths print with %g, which drops trailing zeros: 0.25 stays "0.25" and 1.0 becomes
        // "1", as in "frame 1". It keeps six significant digits, so values that differ only beyond
        // those read alike.
        case ValueKind::Single:
        case ValueKind::Double: std::snprintf(number, sizeof number, "%g", value.real); return number;
        // A nil string and an empty one are kept apart: the first reads nil, the second a pair of
        // quotes.
        case ValueKind::String: return value.string ? "\"" + simhost::TextOf(value.string) + "\"" : "nil";
        case ValueKind::Object: return value.object ? simhost::ClassOf(value.object) : "nil";
        // A variable passed by reference is an argument, not a result, so it falls through to the
        // question mark, which no row expects.
        case ValueKind::IntegerVariable: break;
    }
    return "?";
}

// Three shapes come out of this. Without a look, true gives "true"; with no result, the look
// stands alone, as in "serviced 1"; with both they are joined, as in "0; longer".
std::string OutcomeOf(const Value& value, const std::string& look) {
    // Tested before the kind, so a call with neither a result nor a look still reads "(none)" and
    // not an empty text.
    if (look.empty()) return Describe(value);
    if (value.kind == ValueKind::Nothing) return look;
    return Describe(value) + "; " + look;
}

// Strings and objects are the kinds that hold a reference; numbers and Booleans need nothing. It
// takes the value by const reference and cannot clear it, so it must be called once per result,
// after the result has been described and looked at.
void ReleaseResult(const Value& value) {
    if (value.kind == ValueKind::Object) simhost::Release(value.object);
    if (value.kind == ValueKind::String) simhost::Release(value.string);
}

}  // namespace kivotest
