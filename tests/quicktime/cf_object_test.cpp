#include <cstring>

#include "quicktime_test.h"

namespace {

class CFObjectTest : public QuickTimeTest {};

TEST_F(CFObjectTest, AnObjectLivesUntilItsLastRelease) {
    const uint8_t kUrl[] = "http://example.com/movie.mov";
    CFURLRef url = CFURLCreateWithBytes(nullptr, kUrl, sizeof kUrl - 1, kCFStringEncodingASCII, nullptr);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(CFRetain(url), url);
    EXPECT_EQ(CFGetRetainCount(url), 2);
    CFRelease(url);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveCFObjects), 1);
    CFRelease(url);
}

TEST_F(CFObjectTest, ASCIIBytesAboveSevenBitsMakeNoURL) {
    const uint8_t kBytes[] = {'a', 0xE9};
    EXPECT_EQ(CFURLCreateWithBytes(nullptr, kBytes, 2, kCFStringEncodingASCII, nullptr), nullptr);
    CFURLRef empty = CFURLCreateWithBytes(nullptr, kBytes, 0, kCFStringEncodingASCII, nullptr);
    EXPECT_NE(empty, nullptr);  // empty text is a URL, if not one that names anything
    CFRelease(empty);
}

struct EncodingCase {
    const char* bytes;
    CFStringEncoding encoding;
    CFIndex length;
};

TEST_F(CFObjectTest, StringsConvertBetweenEncodings) {
    const EncodingCase kCases[] = {
        {"C:\\movie.mov", kCFStringEncodingASCII, 12},
        {"caf\x8E", kCFStringEncodingMacRoman, 4},  // e acute in Mac Roman
        {"caf\xC3\xA9", kCFStringEncodingUTF8, 4},
        {"caf\xE9", kCFStringEncodingWindowsLatin1, 4},
    };
    for (const EncodingCase& c : kCases) {
        CFStringRef string = CFStringCreateWithCString(nullptr, c.bytes, c.encoding);
        ASSERT_NE(string, nullptr) << c.bytes;
        EXPECT_EQ(CFStringGetLength(string), c.length);
        char back[32];
        EXPECT_TRUE(CFStringGetCString(string, back, sizeof back, c.encoding));
        EXPECT_STREQ(back, c.bytes);
        CFRelease(string);
    }
}

TEST_F(CFObjectTest, UTF16CharactersMakeAString) {
    const UniChar kChars[] = {'Z', ':', '/', 0x00E9};
    CFStringRef string = CFStringCreateWithCharacters(nullptr, kChars, 4);
    EXPECT_EQ(CFStringGetLength(string), 4);
    char utf8[8];
    EXPECT_TRUE(CFStringGetCString(string, utf8, sizeof utf8, kCFStringEncodingUTF8));
    EXPECT_STREQ(utf8, "Z:/\xC3\xA9");
    EXPECT_FALSE(CFStringGetCString(string, utf8, sizeof utf8, kCFStringEncodingASCII));
    CFRelease(string);
}

}  // namespace
