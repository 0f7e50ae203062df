// Fault injection walked over a client's whole sequence: opening a movie
// from memory with a MIME type and a file name. Whichever operation fails,
// the sequence ends with nothing left behind.
#include <utility>

#include "quicktime_test.h"

namespace {

class FaultInjectionTest : public QuickTimeTest {};

// The client's sequence, releasing what it made on every path. True when a
// movie came out.
bool OpenWithExtensions(const std::vector<uint8_t>& bytes) {
    Handle ref = NewHandle(sizeof(PointerDataRefRecord));
    if (!ref) return false;
    PointerDataRefRecord record{const_cast<uint8_t*>(bytes.data()), static_cast<Size>(bytes.size())};
    HLock(ref);
    BlockMove(&record, *ref, sizeof record);
    HUnlock(ref);
    ComponentInstance handler = nullptr;
    OSErr err = OpenADataHandler(ref, PointerDataHandlerSubType, nullptr, 0, nullptr, kDataHCanRead, &handler);
    DisposeHandle(ref);
    if (err != noErr) return false;
    // A length byte, then the text.
    // clang-format off
    const std::pair<const char*, OSType> kExtensions[] = {
        {"\x09video/mp4", kDataRefExtensionMIMEType},
        {"\x05" "a.mov", kDataRefExtensionFileName},
    };
    // clang-format on
    for (const auto& extension : kExtensions) {
        Handle h = nullptr;
        if (PtrToHand(extension.first, &h, static_cast<unsigned char>(extension.first[0]) + 1) == noErr) {
            DataHSetDataRefExtension(handler, h, extension.second);
            DisposeHandle(h);
        }
    }
    Handle dataRef = nullptr;
    DataHGetDataRef(handler, &dataRef);
    CloseComponent(handler);
    Movie movie = nullptr;
    int16_t id = 0;
    err = NewMovieFromDataRef(&movie, 0x501, &id, dataRef, PointerDataHandlerSubType);
    DisposeHandle(dataRef);
    if (err != noErr) return false;
    DisposeMovie(movie);
    return true;
}

TEST_F(FaultInjectionTest, EachOperationOfASequenceCanFailWithoutLeaving) {
    std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
    ASSERT_TRUE(OpenWithExtensions(bytes));
    int32_t operations = QTSubstituteOperationCount();
    EXPECT_GE(operations, 7);
    for (int32_t n = 1; n <= operations; ++n) {
        QTSubstituteReset();
        QTSubstituteFailOperation(n);
        OpenWithExtensions(bytes);
        EXPECT_EQ(QTSubstituteLiveTotal(), 0) << "failing operation " << n;
    }
}

TEST_F(FaultInjectionTest, TheFailureFiresOnceAndThenSwitchesOff) {
    QTSubstituteFailOperation(2);
    Handle first = NewHandle(1);
    Handle second = NewHandle(1);
    Handle third = NewHandle(1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(QTSubstituteOperationCount(), 3);
    DisposeHandle(first);
    DisposeHandle(third);
}

}  // namespace
