// NativePathNameToFSSpec, FSpGetFInfo and QTNewAlias.
#include "file_specs.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "file_kinds.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

constexpr int16_t kVolume = -1;
constexpr int32_t kFirstFolderId = 100;  // as a volume's own numbers start past the root's

#ifdef _WIN32
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
const char kSeparator = '\\';
#else
bool IsSeparator(char c) { return c == '/'; }
const char kSeparator = '/';
#endif

// The folders met so far; a folder's number is its place here. They are few
// and kept for the life of the process, as a volume's folder numbers are.
std::vector<std::string>& Folders() {
    static std::vector<std::string> folders;
    return folders;
}

int32_t FolderId(const std::string& folder) {
    std::vector<std::string>& folders = Folders();
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i] == folder) return kFirstFolderId + static_cast<int32_t>(i);
    folders.push_back(folder);
    return kFirstFolderId + static_cast<int32_t>(folders.size() - 1);
}

// "dir/name" into "dir" and "name"; the folder of a root-level item keeps its
// separator ("/", "C:\").
bool SplitPath(const std::string& path, std::string* folder, std::string* leaf) {
    size_t end = path.size();
    while (end > 1 && IsSeparator(path[end - 1])) --end;  // "dir/" names dir
    size_t separator = end;
    while (separator > 0 && !IsSeparator(path[separator - 1])) --separator;
    if (separator == 0 || separator == end) return false;
    *leaf = path.substr(separator, end - separator);
    size_t folderEnd = separator - 1;
    bool atRoot = folderEnd == 0 || (folderEnd == 2 && path[1] == ':');
    *folder = path.substr(0, atRoot ? folderEnd + 1 : folderEnd);
    return true;
}

OSErr MakeSpec(const char* nativePath, FSSpec* spec) {
    if (!nativePath || !spec) return paramErr;
    std::string folder, leaf;
    if (!SplitPath(nativePath, &folder, &leaf)) return bdNamErr;
    if (leaf.size() > 255) return bdNamErr;  // a Str255
    if (KindOfPath(folder) != PathKind::kFolder) return fnfErr;
    std::memset(spec, 0, sizeof *spec);
    spec->vRefNum = kVolume;
    spec->parID = FolderId(folder);
    spec->name[0] = static_cast<unsigned char>(leaf.size());
    std::memcpy(spec->name + 1, leaf.data(), leaf.size());
    // As for FSMakeFSSpec, a missing file in a folder that exists still has a spec.
    return KindOfPath(nativePath) == PathKind::kMissing ? OSErr{fnfErr} : OSErr{noErr};
}

OSErr ReadFinderInfo(const FSSpec* spec, FInfo* info) {
    std::string path;
    if (!info || !FileSpecPath(spec, &path)) return paramErr;
    if (KindOfPath(path) != PathKind::kFile) return fnfErr;  // folders have no Finder information
    std::vector<uint8_t> head;
    if (!ReadFileHead(path, &head)) return ioErr;
    std::memset(info, 0, sizeof *info);
    OSType type = RecognizedFileType(head);
    if (type == 0) type = FileTypeForName(path);
    info->fdType = type != 0 ? type : kUnknownFileType;
    info->fdCreator = kUnknownFileType;
    return noErr;
}

// The alias record is followed by the path, NUL-terminated; aliasSize counts both.
OSErr MakeAlias(const FSSpec* spec, AliasHandle* alias) {
    if (!alias) return paramErr;
    *alias = nullptr;
    std::string path;
    if (!FileSpecPath(spec, &path)) return paramErr;
    if (KindOfPath(path) == PathKind::kMissing) return fnfErr;
    size_t size = sizeof(AliasRecord) + path.size() + 1;
    if (size > 0xFFFF) return bdNamErr;
    std::vector<uint8_t> bytes(size, 0);
    AliasRecord record{0, static_cast<uint16_t>(size)};
    std::memcpy(bytes.data(), &record, sizeof record);
    std::memcpy(bytes.data() + sizeof record, path.c_str(), path.size() + 1);
    Handle h = CopyIntoNewHandle(bytes.data(), static_cast<Size>(size));
    if (!h) return memFullErr;
    *alias = reinterpret_cast<AliasHandle>(h);
    return noErr;
}

}  // namespace

bool FileSpecPath(const FSSpec* spec, std::string* path) {
    if (!spec || spec->vRefNum != kVolume) return false;
    int32_t index = spec->parID - kFirstFolderId;
    if (index < 0 || index >= static_cast<int32_t>(Folders().size())) return false;
    const std::string& folder = Folders()[static_cast<size_t>(index)];
    std::string leaf(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]);
    *path = folder;
    if (!path->empty() && !IsSeparator(path->back())) *path += kSeparator;
    *path += leaf;
    return true;
}

bool AliasPath(Handle alias, std::string* path) {
    Size size = HandleBytes(alias);
    if (size < static_cast<Size>(sizeof(AliasRecord)) + 1) return false;
    AliasRecord record;
    std::memcpy(&record, *alias, sizeof record);
    const char* text = *alias + sizeof record;
    size_t room = static_cast<size_t>(size) - sizeof record;
    if (record.aliasSize != size || std::memchr(text, 0, room) != text + room - 1) return false;
    *path = text;
    return true;
}

PathKind KindOfPath(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return PathKind::kMissing;
    return S_ISDIR(info.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

bool IsReadOnlyFile(const std::string& path) {
#ifdef _WIN32
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#endif
}

}  // namespace qts

using qts::ErrorFamily;

QT_API(OSErr) NativePathNameToFSSpec(char* inName, FSSpec* outFile, int32_t flags) {
    (void)flags;  // no flag changes how a native path is read
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&] { return qts::MakeSpec(inName, outFile); });
}

QT_API(OSErr) FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&] { return qts::ReadFinderInfo(spec, fndrInfo); });
}

QT_API(OSErr) QTNewAlias(const FSSpec* fss, AliasHandle* alias, Boolean minimal) {
    (void)minimal;  // a full alias here holds no more than a minimal one
    return qts::Operation(ErrorFamily::kMemory, OSErr{memFullErr}, [&] {
        OSErr err = qts::MakeAlias(fss, alias);
        qts::SetMemError(err);
        return err;
    });
}
