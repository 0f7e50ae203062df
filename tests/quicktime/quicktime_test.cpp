#include "quicktime_test.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

const char* const kMovieFixtures[4] = {"animation-rle.mov", "animation-rle-faststart.mov", "raw-rgb.mov",
                                       "animation-with-sound.mov"};

void QuickTimeTest::SetUp() {
    QTSubstituteReset();
    QTSubstituteSetPreferencesFolder(TestFolder().c_str());
    std::remove((TestFolder() + "/QuickTime.qtp").c_str());
}

void QuickTimeTest::TearDown() {
    kivotest::ExpectQuickTimeClean();
    QTSubstituteReset();
}

std::string QuickTimeTest::TestFolder() const {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(KIVO_TEST_OUTPUT) + "/quicktime/" + info->test_suite_name() + "." + info->name();
}

Handle PointerDataRef(const void* data, Size size) {
    PointerDataRefRecord record{const_cast<void*>(data), size};
    return NewHandleWith(&record, sizeof record);
}

Handle NewHandleWith(const void* bytes, Size size) {
    Handle h = nullptr;
    EXPECT_EQ(PtrToHand(bytes, &h, size), noErr);
    return h;
}
