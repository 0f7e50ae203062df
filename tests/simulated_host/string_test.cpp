// Host strings as a plug-in sees them in memory, and the string entries:
// building, reference counting, encodings, captions and ampersand marks.
#include <cstring>
#include <string>
#include <vector>

#include "entries.h"
#include "host_test.h"

namespace kivotest {
namespace {

// The words of a string record, read the way a plug-in reads them.
uint32_t WordAt(HostString text, size_t offset) {
    // Copying with memcpy means that neither alignment nor the record's real type matters. The
    // tests use offset 4 for the storage address, 12 for the length and 16 for the encoding.
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(text) + offset, 4);
    return word;
}
// The address is held in four bytes, so in a 64-bit build too the storage has to lie in the low 4
// GB.
const uint8_t* StorageOf(HostString text) { return reinterpret_cast<const uint8_t*>(WordAt(text, 4)); }

// 37 is odd, so the pattern runs through all 256 byte values before it repeats. It starts 11, 48,
// 85; the first NUL comes at index 145, where 145 * 37 + 11 is 5376, or 21 * 256. The lengths from
// 255 up therefore include a NUL.
std::vector<uint8_t> PatternBytes(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);  // NULs and high bytes
    return bytes;
}

class StringLength : public HostTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(StringLength, BuiltStringHasTheHostLayout) {
    const size_t length = GetParam();
    std::vector<uint8_t> bytes = PatternBytes(length);
    HostString text = HOST(KIVOBuildString)(bytes.data(), static_cast<int32_t>(length));
    ASSERT_NE(text, nullptr);
    // The expected text is put aside before the source is overwritten; a string that merely
    // pointed at the caller's buffer would then read 0xEE.
    std::vector<uint8_t> original = bytes;
    std::fill(bytes.begin(), bytes.end(), 0xEE);  // the string holds a copy

    EXPECT_EQ(WordAt(text, 12), length);
    const uint8_t* storage = StorageOf(text);
    ASSERT_NE(storage, nullptr);
    // The first storage byte can hold a length of 255 at most; for 256 and more only the word at
    // offset 12 is checked.
    if (length <= 255) {
        EXPECT_EQ(storage[0], length);
    }
    // With length 0 the vectors may have a null data pointer, which memcmp does not allow even for
    // zero bytes, so the call is skipped.
    EXPECT_TRUE(length == 0 || std::memcmp(storage + 1, original.data(), length) == 0);
    // One length byte and the text come first, so the NUL of a three-byte text would be at index
    // 4.
    EXPECT_EQ(storage[1 + length], 0) << "the text is followed by a NUL";
    EXPECT_EQ(simhost::TextOf(text), std::string(original.begin(), original.end()));
    HOST(KIVOUnlockString)(text);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StringLength, ::testing::Values(0u, 1u, 255u, 256u, 100000u));

TEST_F(HostTest, SomeBuiltTextHoldsNulsAndNonAsciiBytesUnchanged) {
    // A list of bytes and not a literal, so sizeof gives 6 and the last NUL is part of the text,
    // not a terminator.
    const char bytes[] = {'a', '\0', 'b', '\xE9', '\xFF', '\0'};
    HostString text = HOST(KIVOBuildString)(bytes, sizeof bytes);
    EXPECT_EQ(WordAt(text, 12), sizeof bytes);
    EXPECT_EQ(simhost::TextOf(text), std::string(bytes, sizeof bytes));
    HOST(KIVOUnlockString)(text);
}

TEST_F(HostTest, TheEncodingWordIsTheOneTheStringIsTaggedWith) {
    HostString text = simhost::NewString("abc", kKIVOEncodingASCII);
    EXPECT_EQ(WordAt(text, 16), static_cast<uint32_t>(kKIVOEncodingASCII));
    for (uint32_t encoding : {kKIVOEncodingMacRoman, kKIVOEncodingUTF16, kKIVOEncodingNone}) {
        HOST(KIVOSetStringEncoding)(text, encoding);
        EXPECT_EQ(WordAt(text, 16), encoding);
    }
    EXPECT_EQ(simhost::TextOf(text), "abc") << "tagging changes no byte";
    HOST(KIVOUnlockString)(text);
}

// The encoding numbers of the host's interface, as literals: a string the
// host builds from bytes is tagged "none", 0xFFFF; converting tags it with
// the number asked for.
TEST_F(HostTest, TheHostsEncodingNumbersAreTheInterfaces) {
    HostString built = HOST(KIVOBuildString)("abc", 3);
    EXPECT_EQ(WordAt(built, 16), 0xFFFFu);
    // Named constants on both sides would agree even after one of them was changed by mistake; the
    // literals would not.
    for (uint32_t encoding : {0x0u, 0x600u, 0x100u}) {
        HostString converted = HOST(KIVOConvertString)(built, encoding);
        ASSERT_NE(converted, nullptr) << encoding;
        EXPECT_EQ(WordAt(converted, 16), encoding);
        HOST(KIVOUnlockString)(converted);
    }
    HOST(KIVOUnlockString)(built);
}

TEST_F(HostTest, EachLockIsOneMoreReferenceAndTheLastUnlockEndsTheString) {
    HostString text = HOST(KIVOBuildString)("counted", 7);
    EXPECT_EQ(simhost::ReferenceCount(text), 1);
    HOST(KIVOLockString)(text);
    HOST(KIVOLockString)(text);
    EXPECT_EQ(simhost::ReferenceCount(text), 3);
    HOST(KIVOUnlockString)(text);
    HOST(KIVOUnlockString)(text);
    EXPECT_EQ(simhost::ReferenceCount(text), 1);
    // The audit lists a string that is still referenced, so it has to be read before the last
    // unlock.
    EXPECT_EQ(simhost::Audit().size(), 1u) << "one reference is still held";
    HOST(KIVOUnlockString)(text);
    // The count of an ended string can still be asked for and is 0.
    EXPECT_EQ(simhost::ReferenceCount(text), 0);
}

TEST_F(HostTest, ObjectReferencesAreCountedTheSameWay) {
    simhost::Pixels pixels;
    pixels.width = pixels.height = 1;
    pixels.argb = {0xFF000000};
    HostObject picture = simhost::NewPicture(pixels);
    HOST(KIVOLockObject)(picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 2);
    HOST(KIVOUnlockObject)(picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 1);
    HOST(KIVOUnlockObject)(picture);
    EXPECT_EQ(simhost::ReferenceCount(picture), 0);
}

struct Ampersands {
    const char* caption;
    const char* shown;
};

class AmpersandMarks : public HostTest, public ::testing::WithParamInterface<Ampersands> {};

// The variable's reference moves to the new string: the caller releases once,
// whatever the variable now holds.
TEST_P(AmpersandMarks, AreStrippedAndTheVariableOwnsTheResult) {
    HostString caption = simhost::NewString(GetParam().caption, kKIVOEncodingMacRoman);
    // Two references now exist, one for caption and one for variable; the plain copy on the next
    // line takes none. Stripping uses up the variable's reference to the old string, so after
    // unlocking the result, caption must be back at 1.
    HOST(KIVOLockString)(caption);  // the caller's own, kept apart from the variable's
    HostString variable = caption;
    HOST(KIVOStripAmpersands)(&variable);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(simhost::TextOf(variable), GetParam().shown);
    EXPECT_EQ(WordAt(variable, 16), static_cast<uint32_t>(kKIVOEncodingMacRoman));
    EXPECT_EQ(simhost::TextOf(caption), GetParam().caption) << "the original string is not changed";
    HOST(KIVOUnlockString)(variable);
    EXPECT_EQ(simhost::ReferenceCount(caption), 1);
    HOST(KIVOUnlockString)(caption);
}

// In &&&x the first two marks become one ampersand and the third, standing before x, is dropped,
// which leaves &x. A lone mark at the end is dropped too.
INSTANTIATE_TEST_SUITE_P(Captions, AmpersandMarks,
                         ::testing::Values(Ampersands{"&Open", "Open"}, Ampersands{"Save &As", "Save As"},
                                           Ampersands{"Fish && Chips", "Fish & Chips"}, Ampersands{"&&&x", "&x"},
                                           Ampersands{"Last&", "Last"}, Ampersands{"&", ""}, Ampersands{"", ""},
                                           Ampersands{"Plain", "Plain"}));

TEST_F(HostTest, StrippingANilVariableLeavesItNil) {
    HostString variable = nullptr;
    HOST(KIVOStripAmpersands)(&variable);
    EXPECT_EQ(variable, nullptr);
}

TEST_F(HostTest, ACaptionNamingAConstantStandsForTheConstantsText) {
    simhost::SetConstant("AppName", "Kivo Player");
    HostString caption = simhost::NewString("#AppName");
    HostString shown = HOST(PluginInterpretConstantValue)(caption);
    EXPECT_EQ(simhost::TextOf(shown), "Kivo Player");
    // The caller keeps its reference to the caption and gets a separate one for the text, so both
    // are unlocked.
    EXPECT_EQ(simhost::ReferenceCount(caption), 1);
    HOST(KIVOUnlockString)(shown);
    HOST(KIVOUnlockString)(caption);
}

class PlainCaption : public HostTest, public ::testing::WithParamInterface<const char*> {};

// Without a constant the caption is its own text, in a reference of the caller's.
TEST_P(PlainCaption, StandsForItself) {
    // The constant exists so that the caption AppName, lacking the # mark, has something it could
    // wrongly match.
    simhost::SetConstant("AppName", "Kivo Player");
    HostString caption = simhost::NewString(GetParam());
    HostString shown = HOST(PluginInterpretConstantValue)(caption);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(simhost::TextOf(shown), GetParam());
    HOST(KIVOUnlockString)(shown);
    // Holds whether the host returned the same string with one more lock or a new one, since shown
    // has been given back by now.
    EXPECT_EQ(simhost::ReferenceCount(caption), 1) << "the caption's own reference is untouched";
    HOST(KIVOUnlockString)(caption);
}

INSTANTIATE_TEST_SUITE_P(Captions, PlainCaption, ::testing::Values("Open", "#Unknown", "", "AppName", "#"));

TEST_F(HostTest, ConvertingGivesANewStringInTheEncoding) {
    HostString text = simhost::NewString("plain", kKIVOEncodingMacRoman);
    HostString converted = HOST(KIVOConvertString)(text, kKIVOEncodingASCII);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(converted, text);
    EXPECT_EQ(simhost::TextOf(converted), "plain");
    EXPECT_EQ(WordAt(converted, 16), static_cast<uint32_t>(kKIVOEncodingASCII));
    EXPECT_EQ(WordAt(text, 16), static_cast<uint32_t>(kKIVOEncodingMacRoman)) << "the source is untouched";
    HOST(KIVOUnlockString)(converted);
    HOST(KIVOUnlockString)(text);
}

TEST_F(HostTest, TextThatCannotBeConvertedGivesNil) {
    simhost::MakeUnconvertible("stuck");
    HostString text = simhost::NewString("stuck", kKIVOEncodingMacRoman);
    // A nil result carries no reference, so the source alone is unlocked.
    EXPECT_EQ(HOST(KIVOConvertString)(text, kKIVOEncodingASCII), nullptr);
    HOST(KIVOUnlockString)(text);
}

TEST_F(HostTest, NewCaptionsAndFontEncodingsComeFromTheSettings) {
    settings().defaultCaption = "Item";
    settings().systemFontEncoding = kKIVOEncodingASCII;
    HostString caption = HOST(PluginDefaultControlCaption)();
    EXPECT_EQ(simhost::TextOf(caption), "Item");
    EXPECT_EQ(simhost::ReferenceCount(caption), 1);
    HOST(KIVOUnlockString)(caption);
    // The result is a number and not a string, so there is nothing to unlock.
    EXPECT_EQ(HOST(KIVOGetFontEncoding)("System"), static_cast<uint32_t>(kKIVOEncodingASCII));
}

}  // namespace
}  // namespace kivotest
