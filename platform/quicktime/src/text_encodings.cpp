/*
 * Converts between encoded bytes and UTF-16 text for CoreFoundation's string encodings. DecodeText
 * and EncodeText each clear their output, choose a conversion by encoding and return false for one
 * they do not handle. Single-byte encodings are converted in place, with one table serving Mac
 * Roman in both directions, while UTF-8 has its own pair of helpers that pass through whole code
 * points and surrogate pairs. Output is appended as the input is read, so after a failure it may
 * hold the part converted so far and should not be used.
 */
#include "text_encodings.h"

namespace qts {
namespace {

// Mac Roman's characters 0x80 to 0xFF.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

bool DecodeUtf8(const uint8_t* bytes, size_t size, std::u16string* text) {
    for (size_t i = 0; i < size;) {
        uint32_t c = bytes[i];
        // The leading bits tell how many bytes follow; 9 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // A character needs extra + 1 bytes: a three-byte one with only two bytes left has 2 >= 2
        // and fails before anything past the end is read.
        if (extra == 9 || extra >= size - i) return false;
        // Keeps only the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes. For E2 82 AC, c goes from 0x02 to 0x82 to 0x20AC.
        if (extra) c &= 0x3F >> extra;
        for (size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        i += extra + 1;
        if (c >= 0x10000) {
            // Code points above 0xFFFF need two UTF-16 units: 0x1F600 leaves 0xF600, whose upper
            // ten bits give 0xD83D and lower ten 0xDE00.
            c -= 0x10000;
            *text += static_cast<char16_t>(0xD800 + (c >> 10));
            *text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *text += static_cast<char16_t>(c);
        }
    }
    return true;
}

void EncodeUtf8(const std::u16string& text, std::string* bytes) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // Joins a surrogate pair back into one code point and steps over its second unit: 0xD83D
        // and 0xDE00 become 0x1F600, written below as F0 9F 98 80.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            *bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            *bytes += static_cast<char>(0xC0 | (c >> 6));
            *bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *bytes += static_cast<char>(0xE0 | (c >> 12));
            *bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *bytes += static_cast<char>(0xF0 | (c >> 18));
            *bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// Searches the decoding table backwards, so an entry at index 2 becomes byte 0x82. A character
// found nowhere returns false and leaves out unset.
bool EncodeMacRoman(char16_t c, char* out) {
    if (c < 0x80) {
        *out = static_cast<char>(c);
        return true;
    }
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] != c) continue;
        *out = static_cast<char>(0x80 + i);
        return true;
    }
    return false;
}

}  // namespace

bool DecodeText(const uint8_t* bytes, size_t size, CFStringEncoding encoding, std::u16string* text) {
    text->clear();
    switch (encoding) {
        case kCFStringEncodingUTF8: return DecodeUtf8(bytes, size, text);
        case kCFStringEncodingUnicode:
            // Two bytes make one unit, low byte first: 41 00 is 0x0041. An odd size would leave
            // half a unit, and the loop would read past the end.
            if (size % 2) return false;
            for (size_t i = 0; i < size; i += 2) *text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            return true;
        case kCFStringEncodingASCII:
        case kCFStringEncodingMacRoman:
        case kCFStringEncodingISOLatin1:
        case kCFStringEncodingWindowsLatin1:
            for (size_t i = 0; i < size; ++i) {
                uint8_t c = bytes[i];
                // ASCII ends at 0x7F, so a higher byte fails the whole conversion instead of being
                // replaced.
                if (c >= 0x80 && encoding == kCFStringEncodingASCII) return false;
                *text += c >= 0x80 && encoding == kCFStringEncodingMacRoman ? kMacRomanHigh[c - 0x80] : char16_t{c};
            }
            return true;
        default: return false;
    }
}

bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes) {
    bytes->clear();
    switch (encoding) {
        case kCFStringEncodingUTF8: EncodeUtf8(text, bytes); return true;
        case kCFStringEncodingMacRoman:
            for (char16_t c : text) {
                char out;
                // One character without a Mac Roman byte fails the whole text. Surrogates are not
                // in the table, so characters above 0xFFFF fail here as well.
                if (!EncodeMacRoman(c, &out)) return false;
                *bytes += out;
            }
            return true;
        case kCFStringEncodingASCII:
        case kCFStringEncodingISOLatin1:
        case kCFStringEncodingWindowsLatin1:
            for (char16_t c : text) {
                // Characters are stored as the byte of equal value, so the limit keeps the cast
                // below from cutting bits off. For ASCII 0x7F passes and 0x80 fails; ISO Latin-1
                // reaches 0xFF.
                if (c >= (encoding == kCFStringEncodingASCII ? 0x80 : 0x100)) return false;
                *bytes += static_cast<char>(c);
            }
            return true;
        default: return false;
    }
}

}  // namespace qts
