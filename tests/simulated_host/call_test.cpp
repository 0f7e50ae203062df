// Calling registered functions by their declarations: the instance first for
// class and extension methods, then the declared parameters with the widths
// of their types, defaults for arguments left out, and the result read back
// by the declared type.
#include <cmath>
#include <cstring>
#include <string>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

using simhost::Value;

// What the last call of a probe function received.
struct Received {
    HostObject instance;
    uint32_t words[3];
    double reals[2];
    HostString string;
    int calls;
} g_got;

// Subtracts in unsigned arithmetic because negating the smallest int32_t would overflow: 0 -
// 0x80000000 wraps to 0x80000000 again.
uint32_t KIVO_CALL Negate(HostObject self, int32_t n) {
    g_got.instance = self;
    return 0u - static_cast<uint32_t>(n);
}
// Hands its argument back unchanged. Declared as Truth, with a Boolean result, it lets a test
// choose all four bytes of the word that the host gets to read.
uint32_t KIVO_CALL RawWord(HostObject, uint32_t word) { return word; }
uint32_t KIVO_CALL BooleanWord(HostObject, uint32_t flag) { return flag; }
double KIVO_CALL Mix(HostObject self, double a, int32_t n, double b) {
    g_got.instance = self;
    g_got.reals[0] = a;
    g_got.words[0] = static_cast<uint32_t>(n);
    g_got.reals[1] = b;
    return a * n + b;
}
float KIVO_CALL Half(HostObject, float x) { return x / 2; }
// The name stays the caller's and is not unlocked here; the built string is a new reference that
// passes to the caller.
HostString KIVO_CALL Greet(HostObject, HostString name) {
    g_got.string = name;
    std::string text = "Hello, " + simhost::TextOf(name);
    return HOST(KIVOBuildString)(text.data(), static_cast<int32_t>(text.size()));
}
HostObject KIVO_CALL Same(HostObject, HostObject picture) {
    // The result counts as a reference of its own, so the picture is locked before it is returned;
    // otherwise the caller's unlock of the result would use up the reference it passed in.
    HOST(KIVOLockObject)(picture);
    return picture;
}
uint32_t KIVO_CALL Gestalt(HostObject, HostString code, int32_t* result) {
    // An unknown code answers false and leaves the caller's variable as it was.
    if (simhost::TextOf(code) != "sysv") return 0;
    *result = 0x1042;
    return 1;
}
uint32_t KIVO_CALL Open(HostObject, uint32_t pitch, uint32_t async, int32_t quality) {
    g_got.words[0] = pitch;
    g_got.words[1] = async;
    g_got.words[2] = static_cast<uint32_t>(quality);
    return 7;
}
uint32_t KIVO_CALL IsNil(HostObject, HostObject item) { return item == nullptr; }
void KIVO_CALL CloseTrack(HostObject self) {
    g_got.instance = self;
    ++g_got.calls;
}
uint32_t KIVO_CALL Handle(HostObject) { return 0xCAFE; }

// The cast drops the C++ signature, so the compiler cannot check that a function agrees with its
// declaration string in the tables below.
#define FN(f) reinterpret_cast<void*>(&f)
// CallMethod finds an entry by the name in its declaration, not by the C++ function: RawWord is
// called as Truth. Half and Mix appear twice, the second time with defaults, so the same function
// serves for given and for omitted arguments.
MethodDefinition g_methods[] = {
    {FN(Negate), nullptr, "Negate(n as integer) as integer", 0},
    {FN(RawWord), nullptr, "Truth(word as integer) as boolean", 0},
    {FN(BooleanWord), nullptr, "FlagWord(flag as boolean) as integer", 0},
    {FN(Mix), nullptr, "Mix(a as double, n as integer, b as double) as double", 0},
    {FN(Half), nullptr, "Half(x as single) as single", 0},
    {FN(Greet), nullptr, "Greet(name as string) as string", 0},
    {FN(Same), nullptr, "Same(p as picture) as Picture", 0},
    {FN(Gestalt), nullptr, "GestaltZVK(code as string, byref result as integer) as Boolean", 0},
    {FN(Open), nullptr,
     "OpenAsMovieWithPropertiesZVK(RateChangesPreservePitch as boolean=false, Async as boolean=false, "
     "quality as integer=-1) as integer",
     0},
    {FN(IsNil), nullptr, "IsNilZVK(f as folderitem=nil) as boolean", 0},
    {FN(Half), nullptr, "HalfOf(x as single=0.5) as single", 0},
    {FN(Mix), nullptr, "MixOf(a as double=2.5, n as integer=-1, b as double=0.125) as double", 0},
    {FN(CloseTrack), nullptr, "CloseTrack", 0},
    {FN(Handle), nullptr, "Handle() as Integer", 0},
};
// The method count is taken from the table's size, so an entry added to g_methods is registered
// without a change here.
ClassDefinition g_probe = {kKIVOInterfaceVersion,
                           "CallProbe",
                           0,
                           4,
                           0,
                           nullptr,
                           nullptr,
                           nullptr,
                           0,
                           g_methods,
                           sizeof g_methods / sizeof g_methods[0]};

class CallTest : public HostTest {
protected:
    // The class must be registered before an instance can be made, and g_got is cleared so that no
    // test sees what an earlier one received.
    void SetUp() override {
        HostTest::SetUp();
        g_got = Received();
        HOST(PluginRegisterClass)(&g_probe);
        probe_ = HOST(PluginNewInstance)("CallProbe");
        ASSERT_NE(probe_, nullptr);
    }
    void TearDown() override {
        // Comes before the base class's TearDown, whose audit would report a probe still held.
        // probe_ may be null here, after RefusedCall, and unlocking nil does nothing.
        HOST(KIVOUnlockObject)(probe_);
        HostTest::TearDown();
    }
    HostObject probe_ = nullptr;
};

class IntegerCall : public CallTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(IntegerCall, PassesTheInstanceAndTheWordAndReadsTheResult) {
    Value result = simhost::CallMethod(probe_, "negate", {Value::Int(GetParam())});
    EXPECT_EQ(result.kind, simhost::ValueKind::Integer);
    EXPECT_EQ(result.integer, static_cast<int32_t>(0u - static_cast<uint32_t>(GetParam())));
    EXPECT_EQ(g_got.instance, probe_);
}

// The smallest value is written as a subtraction because the literal 0x80000000 would be unsigned;
// its expected result is the same value again.
INSTANTIATE_TEST_SUITE_P(Values, IntegerCall, ::testing::Values(0, 1, -1, 0x7FFFFFFF, -0x7FFFFFFF - 1));

struct BooleanResult {
    uint32_t word;
    bool reads;
};
class BooleanResultCall : public CallTest, public ::testing::WithParamInterface<BooleanResult> {};

// Only the low byte of a Boolean result counts.
TEST_P(BooleanResultCall, ReadsTheLowByte) {
    Value result = simhost::CallMethod(probe_, "Truth", {Value::Int(static_cast<int32_t>(GetParam().word))});
    EXPECT_EQ(result.kind, simhost::ValueKind::Boolean);
    EXPECT_EQ(result.boolean, GetParam().reads) << std::hex << GetParam().word;
}

// 0x100 has low byte 0 and reads false although the word is not zero; 0x101 reads true; 0xFF shows
// that a low byte other than 1 is true as well.
INSTANTIATE_TEST_SUITE_P(Words, BooleanResultCall,
                         ::testing::Values(BooleanResult{0, false}, BooleanResult{1, true}, BooleanResult{0x100, false},
                                           BooleanResult{0x101, true}, BooleanResult{0xFF, true},
                                           BooleanResult{0xFFFFFF00u, false}, BooleanResult{0x80000000u, false}));

TEST_F(CallTest, ABooleanArgumentIsAWordWhoseLowByteIsZeroOrOne) {
    EXPECT_EQ(simhost::CallMethod(probe_, "FlagWord", {Value::Bool(true)}).integer & 0xFF, 1);
    EXPECT_EQ(simhost::CallMethod(probe_, "FlagWord", {Value::Bool(false)}).integer & 0xFF, 0);
}

struct DoubleCase {
    double a;
    int32_t n;
    double b;
};
class DoubleCall : public CallTest, public ::testing::WithParamInterface<DoubleCase> {};

// Doubles take two words each, in their place among the other parameters.
TEST_P(DoubleCall, ArgumentsAndResultKeepEveryBit) {
    // The integer stands between the two doubles, so a double passed with the wrong width would
    // shift n and b and fail their checks. For 1.5, 2 and 0.25 the result is 3.25.
    const DoubleCase& c = GetParam();
    Value result = simhost::CallMethod(probe_, "Mix", {Value::Real(c.a), Value::Int(c.n), Value::Real(c.b)});
    EXPECT_EQ(result.kind, simhost::ValueKind::Double);
    EXPECT_EQ(g_got.instance, probe_);
    EXPECT_EQ(g_got.reals[0], c.a);
    EXPECT_EQ(static_cast<int32_t>(g_got.words[0]), c.n);
    EXPECT_EQ(g_got.reals[1], c.b);
    EXPECT_EQ(result.real, c.a * c.n + c.b);
}

// 0.1 and 2.0 / 3.0 have no exact binary form, so they use the low bits that a detour through
// single precision would lose; 1e300 and 1e-300 lie outside its range.
INSTANTIATE_TEST_SUITE_P(Values, DoubleCall,
                         ::testing::Values(DoubleCase{1.5, 2, 0.25}, DoubleCase{-1e300, 1, 1e-300},
                                           DoubleCase{0.1, -3, 2.0 / 3.0}, DoubleCase{0.0, 0, -0.0}));

TEST_F(CallTest, ASingleIsOneWordInAndAFloatingPointResultOut) {
    for (double x : {3.0, -0.5, 1e30}) {
        Value result = simhost::CallMethod(probe_, "Half", {Value::Real(x)});
        EXPECT_EQ(result.kind, simhost::ValueKind::Single);
        // x is narrowed to float before it is halved, as it is on its way into Half; for 1e30,
        // which float cannot hold exactly, halving the double would give another value.
        EXPECT_EQ(result.real, static_cast<double>(static_cast<float>(x) / 2)) << x;
    }
}

TEST_F(CallTest, AStringArgumentIsTheCallersReferenceAndTheResultIsANewOne) {
    HostString name = simhost::NewString("Ada");
    Value result = simhost::CallMethod(probe_, "Greet", {Value::Str(name)});
    EXPECT_EQ(g_got.string, name);
    EXPECT_EQ(simhost::ReferenceCount(name), 1) << "the host takes no reference of its own for the call";
    ASSERT_EQ(result.kind, simhost::ValueKind::String);
    EXPECT_EQ(simhost::TextOf(result.string), "Hello, Ada");
    EXPECT_EQ(simhost::ReferenceCount(result.string), 1);
    HOST(KIVOUnlockString)(result.string);
    HOST(KIVOUnlockString)(name);
}

TEST_F(CallTest, ANilStringArrivesAsZero) {
    // SetUp has already left null here, so a marker is needed: the null found afterwards must then
    // come from the call itself.
    g_got.string = reinterpret_cast<HostString>(1);
    Value result = simhost::CallMethod(probe_, "Greet", {Value::Nil()});
    EXPECT_EQ(g_got.string, nullptr);
    EXPECT_EQ(simhost::TextOf(result.string), "Hello, ");
    HOST(KIVOUnlockString)(result.string);
}

TEST_F(CallTest, AnObjectArgumentAndResultAreReferences) {
    simhost::Pixels pixels;
    pixels.width = pixels.height = 1;
    pixels.argb = {0xFFFFFFFF};
    HostObject picture = simhost::NewPicture(pixels);
    Value result = simhost::CallMethod(probe_, "Same", {Value::Obj(picture)});
    ASSERT_EQ(result.kind, simhost::ValueKind::Object);
    EXPECT_EQ(result.object, picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 2);
    HOST(KIVOUnlockObject)(result.object);
    HOST(KIVOUnlockObject)(picture);
}

TEST_F(CallTest, AByrefIntegerIsTheAddressOfTheCallersVariable) {
    HostString code = simhost::NewString("sysv");
    // Starts at a value Gestalt does not write, so 0x1042 afterwards proves that the function
    // wrote through the address.
    int32_t answer = -5;
    Value result = simhost::CallMethod(probe_, "GestaltZVK", {Value::Str(code), Value::ByRef(&answer)});
    EXPECT_TRUE(result.boolean);
    EXPECT_EQ(answer, 0x1042);
    HOST(KIVOUnlockString)(code);
}

// given holds the leading arguments; what is missing from its end has to be filled in from the
// declaration.
struct Defaults {
    std::vector<Value> given;
    uint32_t pitch, async;
    int32_t quality;
};
class DefaultFilled : public CallTest, public ::testing::WithParamInterface<Defaults> {};

TEST_P(DefaultFilled, ForEveryArgumentLeftOut) {
    // The result 7 shows that Open itself ran. The two Booleans are compared by their low byte,
    // the integer by its whole word: with no arguments they arrive as 0, 0 and -1.
    Value result = simhost::CallMethod(probe_, "OpenAsMovieWithPropertiesZVK", GetParam().given);
    EXPECT_EQ(result.integer, 7);
    EXPECT_EQ(g_got.words[0] & 0xFF, GetParam().pitch);
    EXPECT_EQ(g_got.words[1] & 0xFF, GetParam().async);
    EXPECT_EQ(static_cast<int32_t>(g_got.words[2]), GetParam().quality);
}

INSTANTIATE_TEST_SUITE_P(Arguments, DefaultFilled,
                         ::testing::Values(Defaults{{}, 0, 0, -1}, Defaults{{Value::Bool(true)}, 1, 0, -1},
                                           Defaults{{Value::Bool(true), Value::Bool(true)}, 1, 1, -1},
                                           Defaults{{Value::Bool(false), Value::Bool(true), Value::Int(3)}, 0, 1, 3}));

TEST_F(CallTest, ANilDefaultArrivesAsNil) { EXPECT_TRUE(simhost::CallMethod(probe_, "IsNilZVK").boolean); }

// Floating-point defaults arrive in their type's own form.
TEST_F(CallTest, FloatingPointDefaultsArriveAsTheirType) {
    EXPECT_EQ(simhost::CallMethod(probe_, "HalfOf").real, 0.25);
    // Works out as -2.375 with all three defaults, and as -0.875 in the next line, where the given
    // 1.0 replaces just the first.
    EXPECT_EQ(simhost::CallMethod(probe_, "MixOf").real, 2.5 * -1 + 0.125);
    EXPECT_EQ(simhost::CallMethod(probe_, "MixOf", {Value::Real(1.0)}).real, 1.0 * -1 + 0.125);
}

TEST_F(CallTest, BothFormsWithoutParametersAreCalledWithTheInstanceAlone) {
    simhost::CallMethod(probe_, "CloseTrack");
    EXPECT_EQ(g_got.calls, 1);
    EXPECT_EQ(g_got.instance, probe_);
    EXPECT_EQ(simhost::CallMethod(probe_, "Handle").integer, 0xCAFE);
}

struct BadCall {
    const char* method;
    std::vector<Value> arguments;
};
class RefusedCall : public CallTest, public ::testing::WithParamInterface<BadCall> {};

// A call that does not fit the declaration reaches no function and is reported.
TEST_P(RefusedCall, IsReportedAndNotMade) {
    g_got.calls = 0;
    Value result = simhost::CallMethod(probe_, GetParam().method, GetParam().arguments);
    EXPECT_EQ(result.kind, simhost::ValueKind::Nothing);
    EXPECT_EQ(g_got.calls, 0);
    EXPECT_FALSE(simhost::Audit().empty());
    // The probe is released while the host still knows it, and set to null so that TearDown does
    // not release it again after the reset.
    HOST(KIVOUnlockObject)(probe_);
    probe_ = nullptr;
    simhost::ResetHost();
}

// In the GestaltZVK case nil is acceptable for the string, so the plain integer given for a byref
// parameter is what gets the call refused.
INSTANTIATE_TEST_SUITE_P(Calls, RefusedCall,
                         ::testing::Values(BadCall{"Negate", {}},                                 // missing
                                           BadCall{"Negate", {Value::Real(1.0)}},                 // wrong kind
                                           BadCall{"CloseTrack", {Value::Int(1)}},                // too many
                                           BadCall{"GestaltZVK", {Value::Nil(), Value::Int(1)}},  // not byref
                                           BadCall{"NoSuchMethod", {}}));

// Methods added to the host's own classes.
uint32_t KIVO_CALL MovieTag(HostObject movie) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(movie)); }
MethodDefinition g_movieMethods[] = {{FN(MovieTag), nullptr, "TagZVK() as integer", 0}};
// Names its class in lower case, while the test makes a Movie, so the class is matched without
// regard to case. The 1 is the length of g_movieMethods and has to follow it.
ClassExtensionDefinition g_movieExtension = {kKIVOInterfaceVersion, "movie", 0, 0, 0, nullptr, nullptr, nullptr, 0,
                                             g_movieMethods,        1};

TEST_F(HostTest, AnExtensionMethodIsCalledWithTheHostsInstance) {
    HOST(PluginRegisterClassExtension)(&g_movieExtension);
    // An extension declared for movie is expected to serve an EditableMovie as well, so both are
    // tried.
    for (const char* name : {"Movie", "EditableMovie"}) {
        HostObject movie = HOST(PluginNewInstance)(name);
        EXPECT_EQ(static_cast<uintptr_t>(simhost::CallMethod(movie, "tagzvk").integer),
                  reinterpret_cast<uintptr_t>(movie))
            << name;
        HOST(KIVOUnlockObject)(movie);
    }
}

// Module methods take no instance.
int32_t KIVO_CALL Add(int32_t a, int32_t b) { return a + b; }
double KIVO_CALL Version() { return 6.5; }
MethodDefinition g_add = {FN(Add), nullptr, "AddZVK(a as integer, b as integer) as integer", 0};
MethodDefinition g_version = {FN(Version), nullptr, "VersionZVK as double", 0};

TEST_F(HostTest, AModuleMethodIsCalledWithItsParametersOnly) {
    HOST(PluginRegisterMethod)(&g_add);
    HOST(PluginRegisterMethod)(&g_version);
    // Had an instance been passed first, a would hold its address and the sum would not be 42.
    EXPECT_EQ(simhost::CallModuleMethod("AddZVK", {Value::Int(40), Value::Int(2)}).integer, 42);
    EXPECT_EQ(simhost::CallModuleMethod("versionzvk").real, 6.5);
}

// Raising an event the way a plug-in does: the handler of the instance, by
// the host word of the event record, called with the instance and the
// declared parameters.
extern ClassDefinition g_filter;
// RaiseAction reads hostWord from this record at the time of the call, so the record registered
// with g_filter and the one read there must be the same.
EventDefinition g_filterEvents[] = {{"Action(message as string, flags as integer) as boolean", 0}};
// Has to agree with the event's declaration, plus the instance in front, because the handler comes
// back as an untyped pointer.
typedef uint32_t(KIVO_CALL* ActionHandler)(HostObject, HostString, int32_t);

uint32_t KIVO_CALL RaiseAction(HostObject self, HostString message, int32_t flags) {
    void* handler = HOST(GetEventInstance)(self, g_filterEvents[0].hostWord);
    // 0xEE stands apart from the 0 and 1 of a Boolean, so the test can tell a missing handler from
    // one that answered false.
    if (handler == nullptr) return 0xEE;
    // Keeps the low byte, so OnAction's 0x301 becomes 1.
    return reinterpret_cast<ActionHandler>(handler)(self, message, flags) & 0xFF;
}
MethodDefinition g_filterMethods[] = {{FN(RaiseAction), nullptr, "Raise(m as string, f as integer) as integer", 0}};
ClassDefinition g_filter = {
    kKIVOInterfaceVersion, "EventProbe", 0, 4, 0, nullptr, nullptr, nullptr, 0, g_filterMethods, 1, g_filterEvents, 1};

HostObject g_handledInstance;
std::string g_handledMessage;
int32_t g_handledFlags;
uint32_t KIVO_CALL OnAction(HostObject self, HostString message, int32_t flags) {
    g_handledInstance = self;
    g_handledMessage = simhost::TextOf(message);
    g_handledFlags = flags;
    return 0x301;  // true by its low byte
}

TEST_F(HostTest, AnEventReachesTheHandlerSetForItsInstanceOnly) {
    HOST(PluginRegisterClass)(&g_filter);
    HostObject handled = HOST(PluginNewInstance)("EventProbe");
    HostObject unhandled = HOST(PluginNewInstance)("EventProbe");
    simhost::SetEventHandler(handled, "Action", reinterpret_cast<void*>(&OnAction));
    HostString message = simhost::NewString("play");

    EXPECT_EQ(simhost::CallMethod(handled, "Raise", {Value::Str(message), Value::Int(5)}).integer, 1);
    EXPECT_EQ(g_handledInstance, handled);
    EXPECT_EQ(g_handledMessage, "play");
    EXPECT_EQ(g_handledFlags, 5);
    // The handler was set on handled alone; another instance of the same class finds none and gets
    // 0xEE.
    EXPECT_EQ(simhost::CallMethod(unhandled, "Raise", {Value::Str(message), Value::Int(5)}).integer, 0xEE);

    HOST(KIVOUnlockString)(message);
    HOST(KIVOUnlockObject)(handled);
    HOST(KIVOUnlockObject)(unhandled);
}

}  // namespace
}  // namespace kivotest
