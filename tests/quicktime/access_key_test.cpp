#include "quicktime_test.h"

namespace {

class AccessKeyTest : public QuickTimeTest {};

const unsigned char kKeyType[] =
    "\x07"
    "License";

TEST_F(AccessKeyTest, ARegisteredKeyIsListedUntilUnregistered) {
    Handle key = NewHandleWith("secret", 6);
    ASSERT_EQ(QTRegisterAccessKey(kKeyType, 0, key), noErr);
    EXPECT_EQ(QTSubstituteAccessKeyCount("License"), 1);
    QTAtomContainer keys = nullptr;
    ASSERT_EQ(QTGetAccessKeys(kKeyType, 0, &keys), noErr);
    QTAtom atom = QTFindChildByIndex(keys, 0, kAccessKeyAtomType, 1, nullptr);
    int32_t size = 0;
    Ptr data = nullptr;
    ASSERT_EQ(QTGetAtomDataPtr(keys, atom, &size, &data), noErr);
    EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "secret");
    QTDisposeAtomContainer(keys);
    EXPECT_EQ(QTUnregisterAccessKey(kKeyType, 0, key), noErr);
    EXPECT_EQ(QTSubstituteAccessKeyCount(nullptr), 0);
    DisposeHandle(key);
}

TEST_F(AccessKeyTest, UnregisteringAKeyThatIsNotRegisteredFails) {
    Handle key = NewHandleWith("other", 5);
    EXPECT_EQ(QTUnregisterAccessKey(kKeyType, 0, key), paramErr);
    EXPECT_EQ(QTRegisterAccessKey(kKeyType, 0, nullptr), paramErr);
    DisposeHandle(key);
}

TEST_F(AccessKeyTest, AnEmptyKeyTypeAndAnEmptyKeyAreKeysToo) {
    const unsigned char emptyType[] = {0};
    Handle key = NewHandle(0);
    EXPECT_EQ(QTRegisterAccessKey(emptyType, 0, key), noErr);
    EXPECT_EQ(QTSubstituteAccessKeyCount(""), 1);
    EXPECT_EQ(QTUnregisterAccessKey(emptyType, 0, key), noErr);
    DisposeHandle(key);
}

}  // namespace
