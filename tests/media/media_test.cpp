/*
 * Resets the QuickTime substitute before each test and, once the host has been torn down, checks
 * that the current port and device are those noted at the start and that QuickTime is left clean.
 */
#include "media_test.h"

#include <cstdio>

namespace kivotest {

namespace {

void DisposeHostMovie(void* movie) { DisposeMovie(static_cast<Movie>(movie)); }

// Parameterised tests have slashes in their names, which would split the folder into several:
// Pairs/Options.ReadBackWhatWasAssigned/0 becomes Pairs_Options.ReadBackWhatWasAssigned_0.
std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

}  // namespace

void MediaTest::SetUp() {
    HostTest::SetUp();
    QTSubstituteReset();
    QTSubstituteSetPreferencesFolder(TestFolder().c_str());
    char preferences[1024];
    if (QTSubstituteGetPreferencesFile(preferences, sizeof preferences)) std::remove(preferences);  // a fresh user
    simhost::SetMovieDisposer(&DisposeHostMovie);
    GetGWorld(&portAtStart_, &deviceAtStart_);
}

void MediaTest::TearDown() {
    HostTest::TearDown();
    ResetSpy();
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    EXPECT_EQ(port, portAtStart_) << "the current port changed";
    EXPECT_EQ(device, deviceAtStart_) << "the current device changed";
    ExpectQuickTimeClean();
    QTSubstituteReset();
}

std::string MediaTest::TestFolder() const { return std::string(KIVO_TEST_OUTPUT) + "/" + TestName(); }

}  // namespace kivotest
