// QuickTime's environment: last error, Gestalt, polling, the connection
// speed preference and access keys.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "media_test.h"

namespace kivotest {
namespace {

using simhost::Value;

class Environment : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        LoadMovora();
    }
    int32_t Speed() { return Call("QuickTimeGetUsersConnectionSpeedZVK").integer; }
    bool SetSpeed(int32_t speed) { return Call("QuickTimeSetUsersConnectionSpeedZVK", {Value::Int(speed)}).boolean; }
    int32_t KeyCall(const char* method, HostString type, int32_t flags, HostString key) {
        return Call(method, {Value::Str(type), Value::Int(flags), Value::Str(key)}).integer;
    }
};

TEST_F(Environment, LastErrorIsQuickTimesLastMovieErrorSignExtended) {
    EXPECT_EQ(Call("LastQuickTimeErrorZVK").integer, 0);
    HeldString garbage("not a movie at all");
    EXPECT_EQ(Call("OpenMovieFromStringZVK", {Value::Str(garbage), Value::Nil(), Value::Nil()}).object, nullptr);
    int32_t error = Call("LastQuickTimeErrorZVK").integer;
    EXPECT_LT(error, 0);
    EXPECT_GE(error, -32768);
    EXPECT_EQ(error, GetMoviesError());
}

struct GestaltCase {
    const char* code;   // null: nil
    uint32_t selector;  // what QuickTime is asked
};

class GestaltSelectors : public Environment, public ::testing::WithParamInterface<GestaltCase> {};

TEST_P(GestaltSelectors, AreTheCodesFirstFourBytesPaddedWithSpaces) {
    QTSubstituteSetGestalt(GetParam().selector, 0x1234);
    HeldString code(GetParam().code ? simhost::NewString(GetParam().code) : nullptr);
    int32_t result = -7;
    EXPECT_TRUE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&result)}).boolean);
    EXPECT_EQ(result, 0x1234);
}

INSTANTIATE_TEST_SUITE_P(Codes, GestaltSelectors,
                         ::testing::Values(GestaltCase{"abc", 0x61626320}, GestaltCase{"abcdef", 0x61626364},
                                           GestaltCase{"", 0x20202020}, GestaltCase{nullptr, 0x20202020},
                                           GestaltCase{"ab", 0x61622020}));

// A code is taken from the host's Mac Roman copy of the string: the UTF-16
// text of "a" and the copyright sign (U+00A9) asks for the selector 0x61A92020,
// 0xA9 being the sign in Mac Roman (it has no ASCII form).
TEST_F(Environment, ACodeIsTheHostsMacRomanCopyOfTheString) {
    UnloadPlugin();
    LoadMovoraThroughSpy();
    SpyConvertsUtf16();
    QTSubstituteSetGestalt(0x61A92020, 0x5678);
    HeldString code(simhost::NewString(std::string("a\0\xA9\0", 4), kKIVOEncodingUTF16));
    int32_t result = 0;
    EXPECT_TRUE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&result)}).boolean);
    EXPECT_EQ(result, 0x5678);
}

TEST_F(Environment, GestaltAnswersQuickTimesVersion) {
    HeldString code("qtim");
    int32_t version = 0;
    EXPECT_TRUE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&version)}).boolean);
    EXPECT_EQ(version, 0x07608000);
}

// A Boolean result is the byte 1 for true and 0 for false.
TEST_F(Environment, TheBooleanResultsAreOneOrZero) {
    typedef uint8_t(KIVO_CALL * Query)(HostString, int32_t*);
    typedef uint8_t(KIVO_CALL * Store)(int32_t);
    Query gestalt = RegisteredFunction<Query>("", "GestaltZVK(code as string, byref result as integer) as Boolean");
    Store store = RegisteredFunction<Store>("", "QuickTimeSetUsersConnectionSpeedZVK(newspeed as integer) as boolean");
    ASSERT_NE(gestalt, nullptr);
    ASSERT_NE(store, nullptr);
    HeldString known("qtim"), unknown("zzzz");
    int32_t result = 0;
    EXPECT_EQ(gestalt(known, &result), 1);
    EXPECT_EQ(gestalt(unknown, &result), 0);
    EXPECT_EQ(store(56000), 1);
    QTSubstituteFailOperation(1);
    EXPECT_EQ(store(56000), 0);
    QTSubstituteFailOperation(0);
}

TEST_F(Environment, AnUnknownSelectorAnswersFalseAndLeavesTheVariable) {
    HeldString code("zzzz");
    int32_t result = 99;
    EXPECT_FALSE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&result)}).boolean);
    EXPECT_EQ(result, 99);
}

TEST_F(Environment, TextTheHostCannotConvertStillGivesItsOwnBytes) {
    simhost::MakeUnconvertible("qtim");
    HeldString code("qtim");
    int32_t version = 0;
    EXPECT_TRUE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&version)}).boolean);
    EXPECT_EQ(version, 0x07608000);
}

TEST_F(Environment, PollingServicesEveryMovieOnceAndKeepsThePort) {
    std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
    HeldString data(std::string(bytes.begin(), bytes.end()));
    HeldObject a(Call("OpenMovieFromStringZVK", {Value::Str(data), Value::Nil(), Value::Nil()}).object);
    HeldObject b(Call("OpenMovieFromStringZVK", {Value::Str(data), Value::Nil(), Value::Nil()}).object);
    CGrafPtr port = QTSubstituteCurrentPort();
    Call("QuickTimePollZVK");
    Call("QuickTimePollZVK");
    EXPECT_EQ(QTSubstituteMovieTaskCount(static_cast<Movie>(simhost::QuickTimeMovieOf(a))), 2);
    EXPECT_EQ(QTSubstituteMovieTaskCount(static_cast<Movie>(simhost::QuickTimeMovieOf(b))), 2);
    EXPECT_EQ(QTSubstituteCurrentPort(), port);
}

TEST_F(Environment, ConnectionSpeedIsStoredAndReadBack) {
    EXPECT_EQ(Speed(), 2800) << "nothing stored yet";
    for (int32_t speed : {56000, 0, -1, INT32_MAX, 2800, 1500000}) {
        EXPECT_TRUE(SetSpeed(speed));
        EXPECT_EQ(Speed(), speed);
    }
}

// What QuickTime keeps: preference 'cspd', a container whose one top-level
// child is of type 'cspd' with id 1, its data the speed's four bytes in the
// machine's order. Reading takes the first 'cspd' child whatever its id.
TEST_F(Environment, TheSpeedIsAChildOfTypeCspdAndIdOne) {
    const OSType kSpeed = QT_FOUR_CHAR('c', 's', 'p', 'd');
    ASSERT_TRUE(SetSpeed(0x01020304));
    QTAtomContainer stored = nullptr;
    ASSERT_EQ(GetQuickTimePreference(kSpeed, &stored), noErr);
    EXPECT_EQ(QTCountChildrenOfType(stored, kParentAtomIsContainer, kSpeed), 1);
    QTAtom atom = QTFindChildByID(stored, kParentAtomIsContainer, kSpeed, 1, nullptr);
    ASSERT_NE(atom, 0);
    int32_t size = 0;
    Ptr data = nullptr;
    ASSERT_EQ(QTGetAtomDataPtr(stored, atom, &size, &data), noErr);
    ASSERT_EQ(size, 4);
    int32_t speed = 0;
    std::memcpy(&speed, data, sizeof speed);
    EXPECT_EQ(speed, 0x01020304);
    QTDisposeAtomContainer(stored);

    QTAtomContainer other = nullptr;
    ASSERT_EQ(QTNewAtomContainer(&other), noErr);
    int32_t written = 33600;
    ASSERT_EQ(QTInsertChild(other, kParentAtomIsContainer, kSpeed, 7, 0, sizeof written, &written, nullptr), noErr);
    ASSERT_EQ(SetQuickTimePreference(kSpeed, other), noErr);
    QTDisposeAtomContainer(other);
    EXPECT_EQ(Speed(), 33600);
}

TEST_F(Environment, ConnectionSpeedSurvivesANewQuickTimeSession) {
    EXPECT_TRUE(SetSpeed(384000));
    QTSubstituteReset();  // as a new process would start
    QTSubstituteSetPreferencesFolder(TestFolder().c_str());
    EXPECT_EQ(Speed(), 384000);
}

TEST_F(Environment, AGarbagePreferencesFileReadsAsTheDefault) {
    EXPECT_TRUE(SetSpeed(9600));
    char file[1024];
    ASSERT_TRUE(QTSubstituteGetPreferencesFile(file, sizeof file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x01\x02garbage\xff\xfe";
    EXPECT_EQ(Speed(), 2800);
    EXPECT_TRUE(SetSpeed(14400)) << "a new preference replaces the garbage";
    EXPECT_EQ(Speed(), 14400);
}

TEST_F(Environment, AStoredSpeedThatIsNotFourBytesReadsAsTheDefault) {
    QTAtomContainer container = nullptr;
    ASSERT_EQ(QTNewAtomContainer(&container), 0);
    int16_t shortSpeed = 7;
    ASSERT_EQ(
        QTInsertChild(container, 0, QT_FOUR_CHAR('c', 's', 'p', 'd'), 1, 0, sizeof shortSpeed, &shortSpeed, nullptr),
        0);
    ASSERT_EQ(SetQuickTimePreference(QT_FOUR_CHAR('c', 's', 'p', 'd'), container), 0);
    QTDisposeAtomContainer(container);
    EXPECT_EQ(Speed(), 2800);
}

TEST_F(Environment, FailuresOfTheSpeedCallsGiveTheirNeutralValues) {
    EXPECT_TRUE(SetSpeed(28800));
    for (int n = 1; n < 10; ++n) {
        QTSubstituteFailOperation(n);
        int32_t operationsBefore = QTSubstituteOperationCount();
        bool stored = SetSpeed(1000 + n);
        bool fired = QTSubstituteOperationCount() - operationsBefore >= n;
        QTSubstituteFailOperation(0);
        EXPECT_EQ(QTSubstituteLiveTotal(), 0);
        EXPECT_EQ(stored, !fired) << n;
        if (!fired) break;
    }
    QTSubstituteFailOperation(1);
    EXPECT_EQ(Speed(), 2800) << "a preference that cannot be read";
    QTSubstituteFailOperation(0);
}

TEST_F(Environment, AccessKeysRegisterOnceAndUnregisterOnce) {
    HeldString type("SDKey"), key("0123-4567-89AB");
    EXPECT_EQ(KeyCall("QTRegisterAccessKeyZVK", type, 0, key), 0);
    EXPECT_EQ(QTSubstituteAccessKeyCount("SDKey"), 1);
    EXPECT_LT(KeyCall("QTRegisterAccessKeyZVK", type, 0, key), 0) << "a duplicate registration";
    EXPECT_EQ(KeyCall("QTUnregisterAccessKeyZVK", type, 0, key), 0);
    EXPECT_EQ(QTSubstituteAccessKeyCount("SDKey"), 0);
    EXPECT_LT(KeyCall("QTUnregisterAccessKeyZVK", type, 0, key), 0) << "an unknown key";
}

// What QuickTime keeps of a key registered through the plug-in: the type
// as its Pascal string, the flags word as given, the key's text bytes alone
// (no length byte, no NUL). The test finds it and takes it back through
// QuickTime itself, from literals.
TEST_F(Environment, AKeyReachesQuickTimeAsItsTypeItsFlagsAndItsBytes) {
    const unsigned char kType[] = "\x05SDKey";
    const char kKey[] = "0123-4567-89AB";
    const int32_t kFlags = 0x00010000 | kAccessKeySystemFlag;
    HeldString type("SDKey"), key(kKey);
    ASSERT_EQ(KeyCall("QTRegisterAccessKeyZVK", type, kFlags, key), 0);
    QTAtomContainer keys = nullptr;
    ASSERT_EQ(QTGetAccessKeys(kType, kAccessKeySystemFlag, &keys), noErr);
    ASSERT_EQ(QTCountChildrenOfType(keys, kParentAtomIsContainer, kAccessKeyAtomType), 1);
    QTAtom atom = QTFindChildByIndex(keys, kParentAtomIsContainer, kAccessKeyAtomType, 1, nullptr);
    int32_t size = 0;
    Ptr data = nullptr;
    ASSERT_EQ(QTGetAtomDataPtr(keys, atom, &size, &data), noErr);
    EXPECT_EQ(std::string(data, static_cast<size_t>(size)), kKey);
    QTDisposeAtomContainer(keys);
    ASSERT_EQ(QTGetAccessKeys(kType, 0, &keys), noErr);
    EXPECT_EQ(QTCountChildrenOfType(keys, kParentAtomIsContainer, kAccessKeyAtomType), 0) << "not an application key";
    QTDisposeAtomContainer(keys);
    Handle bytes = nullptr;
    ASSERT_EQ(PtrToHand(kKey, &bytes, static_cast<Size>(std::strlen(kKey))), noErr);
    EXPECT_EQ(QTUnregisterAccessKey(kType, kFlags, bytes), noErr);
    DisposeHandle(bytes);
    EXPECT_EQ(QTSubstituteAccessKeyCount(nullptr), 0);
}

TEST_F(Environment, NilTypeAndKeyAreEmptyText) {
    EXPECT_EQ(KeyCall("QTRegisterAccessKeyZVK", nullptr, 0, nullptr), 0);
    EXPECT_EQ(QTSubstituteAccessKeyCount(""), 1);
    EXPECT_EQ(KeyCall("QTUnregisterAccessKeyZVK", nullptr, 0, nullptr), 0);
}

TEST_F(Environment, AKeyTypeLongerThanAPascalStringIsRefusedBeforeQuickTime) {
    HeldString type(std::string(256, 't')), key("k");
    int32_t before = QTSubstituteOperationCount();
    EXPECT_EQ(KeyCall("QTRegisterAccessKeyZVK", type, 0, key), -1);
    EXPECT_EQ(KeyCall("QTUnregisterAccessKeyZVK", type, 0, key), -1);
    EXPECT_EQ(QTSubstituteOperationCount(), before);
    HeldString longest(std::string(255, 't'));
    EXPECT_EQ(KeyCall("QTRegisterAccessKeyZVK", longest, 0, key), 0);
    EXPECT_EQ(KeyCall("QTUnregisterAccessKeyZVK", longest, 0, key), 0);
}

TEST_F(Environment, AKeyThatCannotBeCopiedIsNotRegistered) {
    HeldString type("SDKey"), key("secret");
    QTSubstituteFailOperation(1);
    EXPECT_EQ(KeyCall("QTRegisterAccessKeyZVK", type, 0, key), -108);
    QTSubstituteFailOperation(0);
    EXPECT_EQ(QTSubstituteAccessKeyCount(nullptr), 0);
}

}  // namespace
}  // namespace kivotest

namespace kivotest {
namespace {

// Run as two processes in a row (see CMakeLists.txt): the speed one process
// stores is the speed the next one reads.
class ConnectionSpeedAcrossProcesses : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        QTSubstituteSetPreferencesFolder((std::string(KIVO_TEST_OUTPUT) + "/speed-across-processes").c_str());
        LoadMovora();
    }
};

TEST_F(ConnectionSpeedAcrossProcesses, DISABLED_Store) {
    EXPECT_TRUE(Call("QuickTimeSetUsersConnectionSpeedZVK", {simhost::Value::Int(768000)}).boolean);
}

TEST_F(ConnectionSpeedAcrossProcesses, DISABLED_ReadBack) {
    EXPECT_EQ(Call("QuickTimeGetUsersConnectionSpeedZVK").integer, 768000);
    EXPECT_TRUE(Call("QuickTimeSetUsersConnectionSpeedZVK", {simhost::Value::Int(2800)}).boolean);
}

}  // namespace
}  // namespace kivotest
