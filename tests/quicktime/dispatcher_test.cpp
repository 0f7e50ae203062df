// theQuickTimeDispatcher as a QuickTime client reaches it: the selector in
// EAX, the documented arguments on the stack, the caller popping them.
#include "quicktime_test.h"

namespace {

// A call of the dispatcher with a selector of the test's choosing and one
// argument, made as the client library's stub makes it.
typedef int32_t(__attribute__((regparm(1))) * OneArgumentRoute)(uint32_t selector, int32_t argument);

int32_t CallDispatcher(uint32_t selector, int32_t argument) {
    return reinterpret_cast<OneArgumentRoute>(&theQuickTimeDispatcher)(selector, argument);
}

class DispatcherTest : public QuickTimeTest {};

TEST_F(DispatcherTest, RunsTheOperationItsSelectorNames) {
    // NewHandle is 0x00150008, GetHandleSize 0x00150034, DisposeHandle 0x00150032.
    auto h = reinterpret_cast<Handle>(CallDispatcher(0x00150008, 12));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CallDispatcher(0x00150034, reinterpret_cast<int32_t>(h)), 12);
    CallDispatcher(0x00150032, reinterpret_cast<int32_t>(h));
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveHandles), 0);
}

TEST_F(DispatcherTest, AnUnknownSelectorIsAnsweredAndCountedNeverFollowed) {
    for (uint32_t selector : {0x00000000u, 0x00150007u, 0x0015FFFFu, 0xFFFFFFFFu, 0x00330000u}) {
        EXPECT_EQ(CallDispatcher(selector, 0), static_cast<int32_t>(badComponentSelector)) << std::hex << selector;
    }
    EXPECT_EQ(QTSubstituteMisuseCount(), 5);
    char report[512];
    QTSubstituteMisuseReport(report, sizeof report);
    EXPECT_NE(std::string(report).find("unknown selector 0x0015FFFF"), std::string::npos) << report;
    QTSubstituteReset();  // the misuses were this test's own
}

}  // namespace
