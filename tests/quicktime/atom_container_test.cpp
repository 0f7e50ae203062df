#include <cstring>

#include "quicktime_test.h"

namespace {

class AtomContainerTest : public QuickTimeTest {
protected:
    void SetUp() override {
        QuickTimeTest::SetUp();
        ASSERT_EQ(QTNewAtomContainer(&container_), noErr);
    }
    void TearDown() override {
        QTDisposeAtomContainer(container_);
        QuickTimeTest::TearDown();
    }
    QTAtomContainer container_ = nullptr;
};

TEST_F(AtomContainerTest, AnInsertedChildIsFoundByIndexWithItsData) {
    int32_t speed = 56000;
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveAtomContainers), 1);
    ASSERT_EQ(QTInsertChild(container_, kParentAtomIsContainer, FourCC("cspd"), 1, 0, 4, &speed, nullptr), noErr);
    QTAtomID id = 0;
    QTAtom atom = QTFindChildByIndex(container_, kParentAtomIsContainer, FourCC("cspd"), 1, &id);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(id, 1);
    int32_t size = 0;
    Ptr data = nullptr;
    ASSERT_EQ(QTGetAtomDataPtr(container_, atom, &size, &data), noErr);
    EXPECT_EQ(size, 4);
    int32_t read;
    std::memcpy(&read, data, 4);
    EXPECT_EQ(read, 56000);  // the machine's own byte order, as stored
    EXPECT_EQ(QTFindChildByIndex(container_, kParentAtomIsContainer, FourCC("cspd"), 2, nullptr), 0);
    EXPECT_EQ(QTFindChildByIndex(container_, kParentAtomIsContainer, FourCC("xxxx"), 1, nullptr), 0);
}

TEST_F(AtomContainerTest, ChildrenNestAndKeepTheirOrderAndIds) {
    QTAtom parent = 0;
    ASSERT_EQ(QTInsertChild(container_, 0, FourCC("pare"), 5, 0, 0, nullptr, &parent), noErr);
    for (char c : {'a', 'b', 'c'})
        ASSERT_EQ(QTInsertChild(container_, parent, FourCC("leaf"), 0, 0, 1, &c, nullptr), noErr);
    char first = 'z';
    ASSERT_EQ(QTInsertChild(container_, parent, FourCC("leaf"), 0, 1, 1, &first, nullptr), noErr);
    parent = QTFindChildByID(container_, 0, FourCC("pare"), 5, nullptr);
    EXPECT_EQ(QTCountChildrenOfType(container_, parent, FourCC("leaf")), 4);
    std::string order;
    for (int16_t i = 1; i <= 4; ++i) {
        char c;
        QTAtom leaf = QTFindChildByIndex(container_, parent, FourCC("leaf"), i, nullptr);
        ASSERT_EQ(QTCopyAtomDataToPtr(container_, leaf, 0, 1, &c, nullptr), noErr);
        order += c;
    }
    EXPECT_EQ(order, "zabc");
    EXPECT_EQ(QTInsertChild(container_, parent, FourCC("leaf"), 1, 0, 0, nullptr, nullptr), duplicateAtomTypeAndIDErr);
}

TEST_F(AtomContainerTest, DataIsReplacedAndAtomsRemoved) {
    QTAtom atom = 0;
    ASSERT_EQ(QTInsertChild(container_, 0, FourCC("data"), 1, 0, 2, const_cast<char*>("hi"), &atom), noErr);
    ASSERT_EQ(QTSetAtomData(container_, atom, 5, const_cast<char*>("hello")), noErr);
    int32_t size = 0;
    Ptr data = nullptr;
    ASSERT_EQ(QTGetAtomDataPtr(container_, atom, &size, &data), noErr);
    EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "hello");
    ASSERT_EQ(QTRemoveAtom(container_, atom), noErr);
    EXPECT_EQ(QTCountChildrenOfType(container_, 0, FourCC("data")), 0);
}

TEST_F(AtomContainerTest, BytesThatAreNotAContainerAreRefused) {
    const unsigned char kCases[][32] = {
        {},                                                            // all zero: no root atom
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // root larger than the handle
        {0, 0,  0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,
         0, 20, 's', 'e', 'a', 'n', 0, 0, 0, 1, 0, 0, 0, 9},  // children missing
    };
    for (const auto& bytes : kCases) {
        Handle h = NewHandleWith(bytes, sizeof bytes);
        EXPECT_EQ(QTInsertChild(h, 0, FourCC("cspd"), 1, 0, 0, nullptr, nullptr), invalidAtomContainerErr);
        EXPECT_EQ(QTFindChildByIndex(h, 0, FourCC("cspd"), 1, nullptr), 0);
        DisposeHandle(h);
    }
}

}  // namespace
