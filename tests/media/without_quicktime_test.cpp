// Movora in a process where QuickTime.qts is not loaded: every method gives
// its failure value until QuickTime becomes findable, and then the next call
// finds it. Each test runs in a process of its own (see CMakeLists.txt),
// since a QuickTime once loaded stays loaded.
#include "host_test.h"
#include "installation_values.h"
#include "program_files.h"

namespace kivotest {
namespace {

using simhost::Value;

// Where the installation values point: a folder with QuickTime.qts in it,
// and one without.
std::string QuickTimeFolder() { return KIVO_QUICKTIME_FOLDER; }
std::string EmptyFolder() { return KIVO_EMPTY_FOLDER; }

class WithoutQuickTime : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ClearInstallationValues();
        LoadPlugin("Movora");
    }
    void TearDown() override {
        ClearInstallationValues();
        HostTest::TearDown();
    }
    Value Call(const std::string& method, const std::vector<Value>& arguments = {}) {
        return simhost::CallModuleMethod(method, arguments);
    }
    int32_t Speed() { return Call("QuickTimeGetUsersConnectionSpeedZVK").integer; }
};

TEST_F(WithoutQuickTime, EveryModuleMethodGivesItsFailureValue) {
    HeldString text("abcd"), url("file:///nowhere.mov"), empty("");
    int32_t variable = 5;
    HeldObject block(simhost::NewMemoryBlock(const_cast<uint8_t*>(text.get()->storage)));
    EXPECT_EQ(Call("LastQuickTimeErrorZVK").integer, -2095);
    EXPECT_EQ(Speed(), 2800);
    EXPECT_FALSE(Call("QuickTimeSetUsersConnectionSpeedZVK", {Value::Int(1)}).boolean);
    Call("QuickTimePollZVK");
    EXPECT_EQ(Call("OpenMovieFromMemoryBlockZVK",
                   {Value::Obj(block), Value::Int(0), Value::Int(4), Value::Nil(), Value::Nil()})
                  .object,
              nullptr);
    EXPECT_EQ(Call("OpenMovieFromStringZVK", {Value::Str(text), Value::Str(text), Value::Str(text)}).object, nullptr);
    EXPECT_FALSE(Call("GestaltZVK", {Value::Str(text), Value::ByRef(&variable)}).boolean);
    EXPECT_EQ(variable, 5);
    EXPECT_EQ(Call("OpenMovieURLZVK", {Value::Str(url), Value::Int(0)}).object, nullptr);
    EXPECT_EQ(Call("QTRegisterAccessKeyZVK", {Value::Str(text), Value::Int(0), Value::Str(text)}).integer, -2095);
    EXPECT_EQ(Call("QTUnregisterAccessKeyZVK", {Value::Str(empty), Value::Int(0), Value::Str(empty)}).integer, -2095);
    EXPECT_EQ(Call("OpenURLMovieZVK", {Value::Str(url)}).object, nullptr);
    HeldObject movie(simhost::NewInstance("Movie"));
    simhost::CallMethod(movie, "MoviePollZVK");
}

TEST_F(WithoutQuickTime, TheNextCallFindsQuickTimeOnceItIsInstalled) {
    EXPECT_EQ(Speed(), 2800);
    EXPECT_EQ(Call("LastQuickTimeErrorZVK").integer, -2095);
    SetInstallationValue("QTSysDir", QuickTimeFolder());
    EXPECT_EQ(Call("LastQuickTimeErrorZVK").integer, 0);
}

// A QuickTime.qts that lacks any one of its three entries is none at all.
class OneEntry : public WithoutQuickTime, public ::testing::WithParamInterface<const char*> {};

TEST_P(OneEntry, MakesQuickTimeNone) {
    SetInstallationValue("QTSysDir", std::string(KIVO_PARTIAL_QUICKTIME_FOLDER) + "/" + GetParam());
    for (int call = 0; call < 2; ++call) {  // and again, when the library is already loaded
        EXPECT_EQ(Call("LastQuickTimeErrorZVK").integer, -2095);
        EXPECT_EQ(Speed(), 2800);
    }
}

// Folders named after the entry their QuickTime.qts lacks.
INSTANTIATE_TEST_SUITE_P(Lacking, OneEntry, ::testing::Values("dispatcher", "call_component", "with_storage"));

struct Installation {
    const char* value;
    bool inQuickTimeFolder;  // else in a folder without QuickTime.qts
};

class FoundThrough : public WithoutQuickTime, public ::testing::WithParamInterface<std::vector<Installation>> {};

TEST_P(FoundThrough, TheInstallationValues) {
    for (const Installation& i : GetParam()) {
        SetInstallationValue(i.value, i.inQuickTimeFolder ? QuickTimeFolder() : EmptyFolder());
    }
    HeldString code("qtim");
    int32_t version = 0;
    EXPECT_TRUE(Call("GestaltZVK", {Value::Str(code), Value::ByRef(&version)}).boolean);
    EXPECT_EQ(version >> 24, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FoundThrough,
    ::testing::Values(std::vector<Installation>{{"QTSysDir", true}}, std::vector<Installation>{{"QTExtDir", true}},
                      std::vector<Installation>{{"QTSysDir", false}, {"QTExtDir", true}}
#ifdef _WIN32
                      ,
                      std::vector<Installation>{{"QuickTime.qts folder", true}},
                      std::vector<Installation>{{"QuickTime.qts folder", false}, {"QTExtDir", true}}
#endif
                      ));

}  // namespace
}  // namespace kivotest
