#include "quicktime_test.h"

namespace {

class GestaltTest : public QuickTimeTest {};

TEST_F(GestaltTest, QuickTimeVersionIsASettingWithMajorVersionInTheTopByte) {
    int32_t version = 0;
    EXPECT_EQ(Gestalt(gestaltQuickTime, &version), noErr);
    EXPECT_EQ(version, 0x07608000);
    QTSubstituteSetQuickTimeVersion(0x06FFFFFF);
    EXPECT_EQ(Gestalt(gestaltQuickTime, &version), noErr);
    EXPECT_EQ(version, 0x06FFFFFF);
}

TEST_F(GestaltTest, AnUnknownSelectorLeavesTheResponseAlone) {
    int32_t response = 77;
    EXPECT_EQ(Gestalt(FourCC("abc "), &response), gestaltUndefSelectorErr);
    EXPECT_EQ(response, 77);
    QTSubstituteRemoveGestalt(gestaltQuickTime);
    EXPECT_EQ(Gestalt(gestaltQuickTime, &response), gestaltUndefSelectorErr);
}

TEST_F(GestaltTest, AnInjectedFailureReadsAsAnUnknownSelector) {
    int32_t response = 0;
    QTSubstituteFailOperation(1);
    EXPECT_EQ(Gestalt(gestaltQuickTime, &response), gestaltUndefSelectorErr);
    EXPECT_EQ(response, 0);
}

}  // namespace
