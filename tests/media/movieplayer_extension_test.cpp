// MoviePlayer's methods, driving the player's QuickTime controller.
#include <map>

#include "movie_player_fixture.h"

namespace kivotest {
namespace {

using simhost::Value;

class Players : public MoviePlayerTest {
protected:
    Value Method(const char* name, const std::vector<Value>& arguments = {}) {
        return simhost::CallMethod(player_, name, arguments);
    }
};

// MovieChangedZVK is registered twice; the host finds a method by its name,
// so the one without a parameter is called through its record.
int32_t MovieChangedWithoutParameter(HostObject player) {
    typedef int32_t(KIVO_CALL * Function)(HostObject);
    Function function = RegisteredFunction<Function>("Movieplayer", "MovieChangedZVK as integer");
    // The 0 is just a filler when the record is not found: RegisteredFunction has by then reported
    // the failure itself.
    return function != nullptr ? function(player) : 0;
}

// From a selection that starts part-way: SelectAllZVK moves the start to 0
// and covers the movie; SelectNoneZVK keeps the start where it is.
TEST_F(Players, SelectAllThenSelectNone) {
    // The values are units of the movie's time scale. The first selection runs from 60 to 150, so
    // neither its start nor its length can be mistaken for the whole movie.
    const TimeValue kStart = 60, kDuration = 90, kLaterStart = 120;
    Select(mcActionSetSelectionBegin, kStart);
    Select(mcActionSetSelectionDuration, kDuration);
    ASSERT_EQ(Selection(mcActionGetSelectionBegin), kStart);
    Method("SelectAllZVK");
    EXPECT_EQ(Selection(mcActionGetSelectionBegin), 0);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), GetMovieDuration(movie_));
    // SelectAllZVK has left the start at 0, where keeping the start and resetting it would look
    // the same. Moving it to 120 tells the two apart.
    Select(mcActionSetSelectionBegin, kLaterStart);
    Method("SelectNoneZVK");
    EXPECT_EQ(Selection(mcActionGetSelectionBegin), kLaterStart);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), 0);
}

TEST_F(Players, StepMovesByFrames) {
    Method("StepZVK", {Value::Int(2)});
    // The expected time takes a frame as a tenth of a second: at 1000 units a second two frames
    // forward reach 200, and one back returns to 100.
    EXPECT_EQ(MCGetCurrentTime(controller_, nullptr), 2 * GetMovieTimeScale(movie_) / 10);
    Method("StepZVK", {Value::Int(-1)});
    EXPECT_EQ(MCGetCurrentTime(controller_, nullptr), GetMovieTimeScale(movie_) / 10);
}

TEST_F(Players, TheControlBarHeightLeavesTheAttachmentAsItWas) {
    // Both states are tried, since a method that simply attached the controller at the end would
    // pass with the first alone.
    for (Boolean attached : {1, 0}) {
        MCSetControllerAttached(controller_, attached);
        EXPECT_EQ(Method("ControlbarHeightZVK").integer, 16);
        EXPECT_EQ(MCIsControllerAttached(controller_), attached);
    }
}

struct VolumeCase {
    int32_t assigned, read;
};
class Volumes : public Players, public ::testing::WithParamInterface<VolumeCase> {};

// The value is read from QuickTime's movie and through the property, so both the setter's
// truncation and the getter's sign are checked. 70000 is 65536 + 4464 and reads 4464; -256 has the
// low bits 0xFF00, which as a signed 16-bit number is -256 again.
TEST_P(Volumes, AreTheMoviesLowSixteenBits) {
    simhost::SetProperty(player_, "VolumeZVK", Value::Int(GetParam().assigned));
    EXPECT_EQ(GetMovieVolume(movie_), GetParam().read);
    EXPECT_EQ(simhost::GetProperty(player_, "VolumeZVK").integer, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Assigned, Volumes,
                         ::testing::Values(VolumeCase{256, 256}, VolumeCase{70000, 4464}, VolumeCase{-256, -256},
                                           VolumeCase{0x12345678, 0x5678}));

class Options : public Players, public ::testing::WithParamInterface<const char*> {};

TEST_P(Options, ReadBackWhatWasAssigned) {
    // The closing true checks the switch from off to on, whatever state the option had to begin
    // with.
    for (bool value : {true, false, true}) {
        simhost::SetProperty(player_, GetParam(), Value::Bool(value));
        EXPECT_EQ(simhost::GetProperty(player_, GetParam()).boolean, value);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, Options,
                         ::testing::Values("PlaySelectionZVK", "PlayEveryFrameZVK", "KeysEnabledZVK", "EditableZVK"));

TEST_F(Players, EditingGoesThroughTheController) {
    EXPECT_EQ(Method("ClearZVK").integer, editingNotAllowed) << "QuickTime's code reaches the program";
    simhost::SetProperty(player_, "EditableZVK", Value::Bool(true));
    TimeValue duration = GetMovieDuration(movie_);
    Method("SelectAllZVK");
    // With everything selected, clearing empties the movie to a duration of 0, and the undo must
    // bring back the whole duration noted above.
    EXPECT_EQ(Method("ClearZVK").integer, 0);
    EXPECT_EQ(GetMovieDuration(movie_), 0);
    EXPECT_EQ(Method("UndoZVK").integer, 0);
    EXPECT_EQ(GetMovieDuration(movie_), duration);

    // Pasting a Movie the program opened: the pasted span becomes the selection.
    std::vector<uint8_t> bytes = ReadFixture("raw-rgb.mov");
    HeldString data(std::string(bytes.begin(), bytes.end()));
    HeldObject source(Call("OpenMovieFromStringZVK", {Value::Str(data), Value::Nil(), Value::Nil()}).object);
    ASSERT_NE(source.get(), nullptr);
    Movie pasted = MovieOf(Value::Obj(source));
    // The pasted movie's length is converted to the target's time scale, multiplying before
    // dividing so that the integer division loses less: 300 units at 600 a second become 300 *
    // 1000 / 600 = 500 at 1000 a second.
    TimeValue added = GetMovieDuration(pasted) * GetMovieTimeScale(movie_) / GetMovieTimeScale(pasted);
    // A paste replaces what is selected, so the selection is emptied first; the duration can then
    // grow by the full pasted length.
    Method("SelectNoneZVK");
    EXPECT_EQ(Method("PasteZVK", {Value::Obj(source)}).integer, 0);
    EXPECT_EQ(GetMovieDuration(movie_), duration + added);
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), added);
    EXPECT_EQ(Method("UndoZVK").integer, 0);
    EXPECT_EQ(GetMovieDuration(movie_), duration);
    EXPECT_EQ(Method("MovieChangedZVK", {Value::Obj(source)}).integer, invalidMovie)
        << "the controller knows its own movie only";
    HeldObject empty(simhost::NewInstance("Movie"));
    // PasteZVK needs a QuickTime movie in its argument: a Movie without one is refused with -1
    // just as nil is, while MovieChangedZVK below passes such a Movie on.
    EXPECT_EQ(Method("PasteZVK", {Value::Obj(empty)}).integer, -1);
    EXPECT_EQ(Method("PasteZVK", {Value::Nil()}).integer, -1);
    EXPECT_EQ(Method("MovieChangedZVK", {Value::Obj(empty)}).integer, invalidMovie)
        << "a Movie without a QuickTime movie still reaches the controller";
    EXPECT_EQ(MovieChangedWithoutParameter(player_), 0);
    // Both give nil here although the player has a controller and editing is enabled.
    EXPECT_EQ(Method("CutZVK").object, nullptr);
    EXPECT_EQ(Method("CopyZVK").object, nullptr);
}

// Every method of a player without a controller gives its neutral result
// without a QuickTime call.
TEST_F(Players, NoControllerGivesTheNeutralResults) {
    HeldObject bare(simhost::NewMoviePlayer(nullptr));
    HeldString message("hello");
    // Counted once the bare player exists, so the comparison at the end covers just the calls made
    // in between.
    int32_t before = QTSubstituteOperationCount();
    EXPECT_EQ(MovieChangedWithoutParameter(nullptr), -1);
    for (HostObject player : {bare.get()}) {
        // Takes the place of Method, which would call player_, the fixture's player that does have
        // a controller.
        auto call = [&](const char* name, const std::vector<Value>& arguments = {}) {
            return simhost::CallMethod(player, name, arguments);
        };
        call("StepZVK", {Value::Int(1)});
        for (const char* name : {"SelectAllZVK", "SelectNoneZVK", "RedrawZVK"}) call(name);
        EXPECT_EQ(call("ControlbarHeightZVK").integer, 0);
        for (const char* name : {"ClearZVK", "UndoZVK"}) EXPECT_EQ(call(name).integer, -1) << name;
        EXPECT_EQ(MovieChangedWithoutParameter(player), -1);
        EXPECT_EQ(call("MovieChangedZVK", {Value::Nil()}).integer, -1);
        EXPECT_EQ(call("ShowStatusMessage", {Value::Str(message)}).integer, -1);
        EXPECT_EQ(call("PasteZVK", {Value::Nil()}).integer, -1);
        EXPECT_EQ(call("CutZVK").object, nullptr);
        for (const char* name : {"PlaySelectionZVK", "PlayEveryFrameZVK", "KeysEnabledZVK", "EditableZVK"}) {
            // The assignment is dropped without an error, so the property still reads false
            // afterwards.
            simhost::SetProperty(player, name, Value::Bool(true));
            EXPECT_FALSE(simhost::GetProperty(player, name).boolean) << name;
        }
        simhost::SetProperty(player, "VolumeZVK", Value::Int(100));
        EXPECT_EQ(simhost::GetProperty(player, "VolumeZVK").integer, 0);
    }
    EXPECT_EQ(QTSubstituteOperationCount(), before);
}

std::vector<int16_t> g_actions;
// Returning 0 tells the controller that the action was not handled here, so it goes on to carry it
// out; the filter just listens.
Boolean QT_CALL RecordAction(MovieController, int16_t action, void*, int32_t) {
    g_actions.push_back(action);
    return 0;
}

TEST_F(Players, AControllerWithoutAMovieSendsNoSelection) {
    // Opening the component directly gives a controller that has had no movie set, unlike
    // NewMovieController, which takes one.
    MovieController bareController = OpenDefaultComponent(MovieControllerComponentType, 0);
    ASSERT_NE(bareController, nullptr);
    MCSetActionFilterWithRefCon(bareController, &RecordAction, 0);
    g_actions.clear();
    {
        // The inner block ends the host player's life before the controller under it is closed.
        HeldObject bare(simhost::NewMoviePlayer(bareController));
        simhost::CallMethod(bare, "SelectAllZVK");
        simhost::CallMethod(bare, "SelectNoneZVK");
        simhost::SetProperty(bare, "VolumeZVK", Value::Int(100));
        EXPECT_EQ(simhost::GetProperty(bare, "VolumeZVK").integer, 0);
        // The bar's height does not depend on a movie, so it is still 16 where the volume reads 0.
        EXPECT_EQ(simhost::CallMethod(bare, "ControlbarHeightZVK").integer, 16);
    }
    EXPECT_TRUE(g_actions.empty());
    CloseComponent(bareController);
}

TEST_F(Players, AFailingSelectionStartStopsSelectAll) {
    QTSubstituteFailOperation(2);  // MCGetIndMovie, then the start action
    Method("SelectAllZVK");
    // The failure is switched off before Selection makes a QuickTime call of its own.
    QTSubstituteFailOperation(0);
    // A duration still at 0 shows that SelectAllZVK gave up at the failed start and did not go on
    // to set the length.
    EXPECT_EQ(Selection(mcActionGetSelectionDuration), 0);
}

// A controller of the test's own that notes each request and answers what
// the test says: for the answers a movie controller gives on failure.
struct ControllerRequest {
    int16_t selector;
    int32_t first;  // the first parameter after the instance
};
std::vector<ControllerRequest> g_requests;
// Maps a request's selector to the answer to give; a selector without an entry is answered with
// noErr. This and the log are globals because the component's entry is a plain function pointer
// and its lambda can capture nothing.
std::map<int16_t, ComponentResult> g_answers;

// Puts a player over a component that performs nothing: it logs each request and returns the
// answer set in g_answers. Tests set the answers, call a method on ownPlayer_ and then read
// g_requests. The movie and the real controller of the base fixture exist alongside it.
class OwnController : public Players {
protected:
    void SetUp() override {
        Players::SetUp();
        g_requests.clear();
        g_answers.clear();
        ComponentDescription own{QT_FOUR_CHAR('k', 'm', 'c', ' '), 0, 0, 0, 0};
        component_ = RegisterComponent(
            &own,
            [](ComponentParameters* p, Handle) -> ComponentResult {
                // These are answered but not logged, so that opening the component in SetUp adds
                // nothing to the request counts the tests compare.
                if (p->what < 0) return noErr;  // open, close and the other standard requests
                // paramSize is in bytes, so a request without parameters has no first one to read
                // and is logged with 0.
                g_requests.push_back({p->what, p->paramSize >= 4 ? p->params[0] : 0});
                auto answer = g_answers.find(p->what);
                return answer != g_answers.end() ? answer->second : ComponentResult{noErr};
            },
            0, nullptr, nullptr, nullptr);
        ASSERT_NE(component_, nullptr);
        own_ = OpenComponent(component_);
        ASSERT_NE(own_, nullptr);
        ownPlayer_ = simhost::NewMoviePlayer(own_);
    }
    void TearDown() override {
        // The host's player goes first, then the instance it was made over, then the base
        // fixture's objects.
        simhost::Release(ownPlayer_);
        CloseComponent(own_);
        Players::TearDown();
    }
    bool Asked(int16_t selector) const {
        for (const ControllerRequest& r : g_requests)
            if (r.selector == selector) return true;
        return false;
    }
    Component component_ = nullptr;
    ComponentInstance own_ = nullptr;
    HostObject ownPlayer_ = nullptr;
};

// Selectors of the movie controller calls, and actions, as QuickTime numbers them.
constexpr int16_t kDoAction = 0x9, kSetControllerAttached = 0xA, kIsControllerAttached = 0xB;

// Only an answer of exactly 1 is "attached": an error answer leaves the
// attachment alone.
TEST_F(OwnController, AnErrorAnswerIsNotAttached) {
    for (ComponentResult answer :
         {ComponentResult{badComponentSelector}, ComponentResult{paramErr}, ComponentResult{2}}) {
        g_requests.clear();
        g_answers[kIsControllerAttached] = answer;
        simhost::CallMethod(ownPlayer_, "ControlbarHeightZVK");
        EXPECT_TRUE(Asked(kIsControllerAttached));
        EXPECT_FALSE(Asked(kSetControllerAttached)) << answer;
    }
    g_requests.clear();
    g_answers[kIsControllerAttached] = 1;
    simhost::CallMethod(ownPlayer_, "ControlbarHeightZVK");
    // An attached controller gets four requests: it is detached at index 1 and attached again at
    // index 3, around the work that needs it detached. The other two are counted but not examined.
    ASSERT_EQ(g_requests.size(), 4u);
    EXPECT_EQ(g_requests[1].selector, kSetControllerAttached);
    EXPECT_EQ(g_requests[1].first, 0);
    EXPECT_EQ(g_requests[3].selector, kSetControllerAttached);
    // A Boolean fills just the low byte of its four-byte parameter slot, so the upper bytes are
    // masked off before comparing.
    EXPECT_EQ(g_requests[3].first & 0xFF, 1);
}

// EditableZVK reads true only for an answer of exactly 1: an error answer
// (whose low byte may well be non-zero) is no Boolean.
TEST_F(OwnController, AnErrorAnswerIsNotEditing) {
    const int16_t kIsEditingEnabled = 0x1E;
    // paramErr is -50, whose low byte is 0xCE: a getter that cut the answer down to a Boolean's
    // byte would take it for true.
    for (ComponentResult answer :
         {ComponentResult{badComponentSelector}, ComponentResult{paramErr}, ComponentResult{0}}) {
        g_answers[kIsEditingEnabled] = answer;
        EXPECT_FALSE(simhost::GetProperty(ownPlayer_, "EditableZVK").boolean) << answer;
    }
    g_answers[kIsEditingEnabled] = 1;
    EXPECT_TRUE(simhost::GetProperty(ownPlayer_, "EditableZVK").boolean);
}

// ShowStatusMessage answers what the controller answered to action 69.
TEST_F(OwnController, TheStatusMessageAnswersTheControllersResult) {
    HeldString message("Buffering");
    for (ComponentResult answer :
         {ComponentResult{noErr}, ComponentResult{paramErr}, ComponentResult{badComponentSelector}}) {
        g_requests.clear();
        g_answers[kDoAction] = answer;
        EXPECT_EQ(simhost::CallMethod(ownPlayer_, "ShowStatusMessage", {Value::Str(message)}).integer, answer);
        // Exactly one request means that the message is sent without any question to the
        // controller beforehand.
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].first, 69);
    }
}

// A controller that answers 0 to a get action without writing the Boolean:
// the getter answers the false it set beforehand; an error answer is false.
TEST_F(OwnController, AGetterAnswersTheByteItSetToFalseUnlessTheControllerWritesIt) {
    for (const char* option : {"PlaySelectionZVK", "PlayEveryFrameZVK", "KeysEnabledZVK"}) {
        // The component just logs the request and leaves the Boolean it was pointed to untouched,
        // so what is read back is the getter's own starting value.
        g_answers[kDoAction] = noErr;
        EXPECT_FALSE(simhost::GetProperty(ownPlayer_, option).boolean) << option;
        g_answers[kDoAction] = paramErr;
        EXPECT_FALSE(simhost::GetProperty(ownPlayer_, option).boolean) << option;
    }
}

// A nil Movie argument stops PasteZVK and MovieChangedZVK with -1 before the
// controller is asked anything.
TEST_F(OwnController, ANilMovieArgumentAsksTheControllerNothing) {
    EXPECT_EQ(simhost::CallMethod(ownPlayer_, "PasteZVK", {Value::Nil()}).integer, -1);
    EXPECT_EQ(simhost::CallMethod(ownPlayer_, "MovieChangedZVK", {Value::Nil()}).integer, -1);
    typedef int32_t(KIVO_CALL * WithMovie)(HostObject, HostObject);
    HeldObject movie(simhost::NewInstance("Movie"));
    for (const char* declaration :
         {"PasteZVK(source as movie) as integer", "MovieChangedZVK(themovie as movie) as integer"}) {
        // The whole declaration is needed to choose the overload, as MovieChangedZVK is also
        // registered without a parameter.
        WithMovie method = RegisteredFunction<WithMovie>("Movieplayer", declaration);
        ASSERT_NE(method, nullptr);
        // Here the Movie is real and the player is nil, the reverse of the calls above. The host
        // would not pass a nil player, hence the direct call.
        EXPECT_EQ(method(nullptr, movie), -1) << declaration << ": a nil player";
    }
    // Checked once at the end, this covers all four calls: the two with a nil Movie and the two
    // with a nil player.
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(Players, StatusMessagesAreStreamingStatus) {
    HeldString message("Connecting to server");
    EXPECT_EQ(Method("ShowStatusMessage", {Value::Str(message)}).integer, 0);
    char text[64];
    int32_t flags = 0;
    // The result is the text's length: "Connecting to server" has 20 characters.
    EXPECT_EQ(QTSubstituteControllerStatusString(controller_, text, sizeof text, &flags), 20);
    EXPECT_STREQ(text, "Connecting to server");
    EXPECT_EQ(flags, kStatusStringIsStreamingStatus);
    // A nil string is accepted and sent as an empty message, which replaces the earlier text, so
    // the length read next is 0.
    EXPECT_EQ(Method("ShowStatusMessage", {Value::Str(nullptr)}).integer, 0);
    EXPECT_EQ(QTSubstituteControllerStatusString(controller_, text, sizeof text, &flags), 0);
}

}  // namespace
}  // namespace kivotest
