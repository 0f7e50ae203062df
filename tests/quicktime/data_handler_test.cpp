#include <cstring>

#include "quicktime_test.h"

namespace {

class DataHandlerTest : public QuickTimeTest {
protected:
    void SetUp() override {
        QuickTimeTest::SetUp();
        Handle ref = PointerDataRef(bytes_, sizeof bytes_);
        ASSERT_EQ(OpenADataHandler(ref, PointerDataHandlerSubType, nullptr, 0, nullptr, kDataHCanRead, &handler_),
                  noErr);
        DisposeHandle(ref);
        EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveDataHandlers), 1);
    }
    void TearDown() override {
        CloseComponent(handler_);
        QuickTimeTest::TearDown();
    }

    void Attach(const char* pascal, OSType type) {
        Handle extension = NewHandleWith(pascal, static_cast<unsigned char>(pascal[0]) + 1);
        EXPECT_EQ(DataHSetDataRefExtension(handler_, extension, type), noErr);
        DisposeHandle(extension);
    }

    std::vector<uint8_t> DataRefBytes() {
        Handle ref = nullptr;
        EXPECT_EQ(DataHGetDataRef(handler_, &ref), noErr);
        std::vector<uint8_t> bytes(*ref, *ref + GetHandleSize(ref));
        DisposeHandle(ref);
        return bytes;
    }

    char bytes_[16] = "movie bytes";
    ComponentInstance handler_ = nullptr;
};

TEST_F(DataHandlerTest, AReferenceWithoutExtensionsIsTheRecordAlone) {
    std::vector<uint8_t> ref = DataRefBytes();
    ASSERT_EQ(ref.size(), sizeof(PointerDataRefRecord));
    PointerDataRefRecord record;
    std::memcpy(&record, ref.data(), sizeof record);
    EXPECT_EQ(record.data, bytes_);
    EXPECT_EQ(record.dataLength, static_cast<Size>(sizeof bytes_));
    int32_t size = 0;
    EXPECT_EQ(DataHGetFileSize(handler_, &size), noErr);
    EXPECT_EQ(size, static_cast<int32_t>(sizeof bytes_));
}

// The handlers read only: opening one to write as well is refused, and
// leaves no handler open.
TEST_F(DataHandlerTest, AHandlerAskedToWriteIsRefused) {
    Handle ref = PointerDataRef(bytes_, sizeof bytes_);
    for (int32_t flags : {int32_t{kDataHCanWrite}, int32_t{kDataHCanRead | kDataHCanWrite}}) {
        ComponentInstance writer = reinterpret_cast<ComponentInstance>(1);
        EXPECT_EQ(OpenADataHandler(ref, PointerDataHandlerSubType, nullptr, 0, nullptr, flags, &writer), permErr)
            << flags;
        EXPECT_EQ(writer, nullptr);
    }
    ComponentInstance reader = nullptr;
    EXPECT_EQ(OpenADataHandler(ref, PointerDataHandlerSubType, nullptr, 0, nullptr, kDataHCanRead | kDataHSpecialRead,
                               &reader),
              noErr);
    CloseComponent(reader);
    DisposeHandle(ref);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveDataHandlers), 1) << "the fixture's own";
}

TEST_F(DataHandlerTest, TheNameFollowsTheRecordAndOtherExtensionsAreAtoms) {
    Attach("\x09video/mp4", kDataRefExtensionMIMEType);
    Attach(
        "\x05"
        "a.mov",
        kDataRefExtensionFileName);
    std::vector<uint8_t> ref = DataRefBytes();
    const uint8_t kTail[] = {5,   'a', '.', 'm', 'o', 'v', 0,   0,   0,   18,  'm', 'i',
                             'm', 'e', 9,   'v', 'i', 'd', 'e', 'o', '/', 'm', 'p', '4'};
    ASSERT_EQ(ref.size(), 8 + sizeof kTail);
    EXPECT_EQ(std::memcmp(ref.data() + 8, kTail, sizeof kTail), 0);
}

TEST_F(DataHandlerTest, AMimeTypeAloneStillHasAnEmptyNameBeforeIt) {
    Attach("\x00", kDataRefExtensionMIMEType);
    std::vector<uint8_t> ref = DataRefBytes();
    const uint8_t kTail[] = {0, 0, 0, 0, 9, 'm', 'i', 'm', 'e', 0};
    ASSERT_EQ(ref.size(), 8 + sizeof kTail);
    EXPECT_EQ(std::memcmp(ref.data() + 8, kTail, sizeof kTail), 0);
    Handle mime = nullptr;
    EXPECT_EQ(DataHGetDataRefExtension(handler_, &mime, kDataRefExtensionMIMEType), noErr);
    EXPECT_EQ(GetHandleSize(mime), 1);
    DisposeHandle(mime);
}

TEST_F(DataHandlerTest, AReferenceTooShortForItsTypeDoesNotOpen) {
    Handle shortRef = NewHandleWith("abc", 3);
    ComponentInstance other = nullptr;
    EXPECT_EQ(OpenADataHandler(shortRef, PointerDataHandlerSubType, nullptr, 0, nullptr, kDataHCanRead, &other),
              invalidDataRef);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(OpenADataHandler(shortRef, FourCC("none"), nullptr, 0, nullptr, kDataHCanRead, &other), noDataHandler);
    DisposeHandle(shortRef);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveDataHandlers), 1);
}

}  // namespace
