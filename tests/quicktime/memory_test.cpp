/*
 * Exercises the handle and pointer allocator through resizing, locking, disposal, live counts and
 * forced failures. Blocks are made inside the tests, and outcomes are read back through MemError
 * and the live counts. MemError is read right after the call it judges, because a later memory
 * call may replace its value.
 */
#include <cstring>

#include "quicktime_test.h"

namespace {

class MemoryTest : public QuickTimeTest {};

TEST_F(MemoryTest, AHandleHoldsItsBytesAcrossResizing) {
    Handle h = NewHandleWith("abc", 3);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveHandles), 1);
    SetHandleSize(h, 6);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 6);
    EXPECT_EQ(std::memcmp(*h, "abc", 3), 0);
    EXPECT_EQ(PtrAndHand("xyz", h, 3), noErr);
    // The append begins at byte 6, the size set above, not at byte 3 where "abc" ends.
    EXPECT_EQ(std::memcmp(*h + 6, "xyz", 3), 0);
    DisposeHandle(h);
}

TEST_F(MemoryTest, ALockedHandleCannotGrowButCanShrink) {
    Handle h = NewHandleClear(8);
    HLock(h);
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, kHandleLockedMask);
    SetHandleSize(h, 16);
    EXPECT_EQ(MemError(), memLockedErr);
    SetHandleSize(h, 4);
    EXPECT_EQ(MemError(), noErr);
    HUnlock(h);
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    DisposeHandle(h);
}

TEST_F(MemoryTest, AHandleThatIsNotLiveIsRefusedNotFollowed) {
    Handle h = NewHandle(4);
    DisposeHandle(h);
    EXPECT_EQ(GetHandleSize(h), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    // An ordinary zeroed array stands in for a handle that the allocator never gave out.
    char notAHandle[8] = {};
    DisposeHandle(reinterpret_cast<Handle>(notAHandle));
    EXPECT_EQ(MemError(), nilHandleErr);
    ExpectMisuses(2, "a disposed handle and a foreign one");
}

TEST_F(MemoryTest, PointersAreCountedApart) {
    Ptr p = NewPtrClear(10);
    EXPECT_EQ(GetPtrSize(p), 10);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLivePointers), 1);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveHandles), 0);
    DisposePtr(p);
}

TEST_F(MemoryTest, AFailedAllocationAnswersNullAndMemFullErr) {
    QTSubstituteFailOperation(1);
    EXPECT_EQ(NewHandle(4), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    Handle h = nullptr;
    // The failure is armed anew for each call that is expected to fail.
    QTSubstituteFailOperation(1);
    EXPECT_EQ(PtrToHand("a", &h, 1), memFullErr);
    EXPECT_EQ(h, nullptr);
}

}  // namespace
