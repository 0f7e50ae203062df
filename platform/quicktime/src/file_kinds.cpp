/*
 * Reads the start of a file and matches it against a table of recognisers, or maps a name's
 * extension through a second table. The two lookups are independent and both give 0 for no match,
 * so a caller can try the bytes first and fall back on the name.
 */
#include "file_kinds.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace qts {
namespace {

constexpr size_t kHeadSize = 64;

bool StartsWith(const std::vector<uint8_t>& head, const char* bytes, size_t count) {
    return head.size() >= count && std::memcmp(head.data(), bytes, count) == 0;
}

// A head too short to hold the word gives 0, which matches no atom or brand, so callers need no
// length check of their own.
OSType WordAt(const std::vector<uint8_t>& head, size_t offset) {
    if (head.size() < offset + 4) return 0;
    return QT_FOUR_CHAR(head[offset], head[offset + 1], head[offset + 2], head[offset + 3]);
}

// The major brand of a leading 'ftyp' atom, or 0.
OSType MajorBrand(const std::vector<uint8_t>& head) {
    return WordAt(head, 4) == QT_FOUR_CHAR('f', 't', 'y', 'p') ? WordAt(head, 8) : 0;
}

bool IsQuickTimeMovie(const std::vector<uint8_t>& head) {
    if (head.size() < 8) return false;
    OSType brand = MajorBrand(head);
    // A brand settles the question: an 'ftyp' file with a brand other than 'qt  ' is no movie
    // here, whatever atoms follow.
    if (brand != 0) return brand == QT_FOUR_CHAR('q', 't', ' ', ' ');
    const OSType kLeadingAtoms[] = {QT_FOUR_CHAR('m', 'o', 'o', 'v'), QT_FOUR_CHAR('m', 'd', 'a', 't'),
                                    QT_FOUR_CHAR('w', 'i', 'd', 'e'), QT_FOUR_CHAR('f', 'r', 'e', 'e'),
                                    QT_FOUR_CHAR('s', 'k', 'i', 'p'), QT_FOUR_CHAR('p', 'n', 'o', 't')};
    uint32_t size = WordAt(head, 0);
    // An atom's size counts its 8-byte header, so 2 to 7 are impossible. 0 (to the end of the
    // file) and 1 (a 64-bit size follows) are special values and pass.
    if (size != 0 && size != 1 && size < 8) return false;
    for (OSType atom : kLeadingAtoms)
        if (WordAt(head, 4) == atom) return true;
    return false;
}

bool IsMpeg4(const std::vector<uint8_t>& head) {
    const OSType kBrands[] = {
        QT_FOUR_CHAR('i', 's', 'o', 'm'), QT_FOUR_CHAR('i', 's', 'o', '2'), QT_FOUR_CHAR('m', 'p', '4', '1'),
        QT_FOUR_CHAR('m', 'p', '4', '2'), QT_FOUR_CHAR('a', 'v', 'c', '1'), QT_FOUR_CHAR('M', '4', 'V', ' '),
        QT_FOUR_CHAR('M', '4', 'A', ' '), QT_FOUR_CHAR('3', 'g', 'p', '4'), QT_FOUR_CHAR('3', 'g', 'p', '5')};
    // Just the major brand is compared, not the compatible brands listed after it.
    OSType brand = MajorBrand(head);
    for (OSType known : kBrands)
        if (brand == known) return true;
    return false;
}

bool IsPng(const std::vector<uint8_t>& head) { return StartsWith(head, "\x89PNG\r\n\x1a\n", 8); }
bool IsJpeg(const std::vector<uint8_t>& head) { return StartsWith(head, "\xFF\xD8\xFF", 3); }
bool IsGif(const std::vector<uint8_t>& head) { return StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6); }
// "BM", then a file header of 14 bytes and at least an OS/2 core header.
bool IsBmp(const std::vector<uint8_t>& head) { return StartsWith(head, "BM", 2) && head.size() >= 26; }

struct Recognizer {
    OSType fileType;
    bool (*recognizes)(const std::vector<uint8_t>& head);
};

// Tried in order, and the first match wins.
const Recognizer kRecognizers[] = {
    {MovieFileType, IsQuickTimeMovie}, {kQTFileTypeMP4, IsMpeg4}, {kQTFileTypePNG, IsPng},
    {kQTFileTypeJPEG, IsJpeg},         {kQTFileTypeGIF, IsGif},   {kQTFileTypeBMP, IsBmp},
};

struct Extension {
    const char* extension;  // lower case, with its dot
    OSType fileType;
};

// Text has no recogniser above, so it is known by its name alone.
const Extension kExtensions[] = {
    {".mov", MovieFileType},  {".qt", MovieFileType},    {".mp4", kQTFileTypeMP4},   {".m4v", kQTFileTypeMP4},
    {".png", kQTFileTypePNG}, {".jpg", kQTFileTypeJPEG}, {".jpeg", kQTFileTypeJPEG}, {".gif", kQTFileTypeGIF},
    {".bmp", kQTFileTypeBMP}, {".txt", kQTFileTypeText},
};

}  // namespace

bool ReadFileHead(const std::string& path, std::vector<uint8_t>* head) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    head->assign(kHeadSize, 0);
    size_t got = std::fread(head->data(), 1, head->size(), file);
    // Some systems open a folder and fail only on the read, so the error flag is checked too,
    // before closing loses it.
    bool readable = !std::ferror(file);
    std::fclose(file);
    // A file shorter than 64 bytes leaves a shorter head; an empty file succeeds with an empty
    // one.
    head->resize(got);
    return readable;
}

OSType RecognizedFileType(const std::vector<uint8_t>& head) {
    for (const Recognizer& recognizer : kRecognizers)
        if (recognizer.recognizes(head)) return recognizer.fileType;
    return 0;
}

OSType FileTypeForName(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/clip" has no extension, while
    // "a.b/clip.MOV" gives ".mov" once lowered.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return 0;
    std::string extension = path.substr(dot);
    // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
    // cast.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Extension& known : kExtensions)
        if (extension == known.extension) return known.fileType;
    return 0;
}

}  // namespace qts
