// The file is "QTPF" followed by records of a big-endian type, a big-endian
// length and that many bytes of atom container. A file that does not read
// this way holds no preferences; storing one rewrites it whole.
#include "preferences.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#include <shlobj.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "atom_container.h"
#include "byte_order.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

constexpr char kMagic[4] = {'Q', 'T', 'P', 'F'};
constexpr const char* kFileName = "QuickTime.qtp";
constexpr const char* kFolderVariable = "QTSUBSTITUTE_PREFERENCES";
constexpr long kMaxFileSize = 1 << 20;

using PreferenceMap = std::map<OSType, std::vector<uint8_t>>;

// The folder chosen by SetPreferencesFolder, shared by the whole process; while it is empty,
// PreferencesFolder looks further.
std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

std::string Getenv(const char* name) {
    // getenv gives null for a variable that is not set, and a std::string cannot be built from
    // null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string UserSettingsFolder() {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path) == S_OK) return path;
    return Getenv("APPDATA");
#else
    // XDG_CONFIG_HOME comes first, then .config under HOME, and with neither set the current
    // directory.
    std::string config = Getenv("XDG_CONFIG_HOME");
    if (!config.empty()) return config;
    std::string home = Getenv("HOME");
    return home.empty() ? "." : home + "/.config";
#endif
}

// The folder set in the program wins over the environment variable, which wins over the user's
// settings folder. Only the last gets "/QuickTime" added: a set folder /tmp/p gives
// /tmp/p/QuickTime.qtp, while HOME=/home/u without XDG_CONFIG_HOME gives
// /home/u/.config/QuickTime/QuickTime.qtp.
std::string PreferencesFolder() {
    if (!FolderSetting().empty()) return FolderSetting();
    std::string fromEnvironment = Getenv(kFolderVariable);
    if (!fromEnvironment.empty()) return fromEnvironment;
    return UserSettingsFolder() + "/QuickTime";
}

// Creates each parent in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 keeps a leading slash
// from producing an empty prefix. Results are ignored because existing folders fail too; a folder
// that could not be made shows up when Save opens its file.
void MakeFolder(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/' && path[i] != '\\') continue;
        std::string prefix = path.substr(0, i);
#ifdef _WIN32
        _mkdir(prefix.c_str());
#else
        mkdir(prefix.c_str(), 0700);
#endif
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A file that cannot be opened gives no bytes, which Load takes as no preferences.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < kMaxFileSize)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

PreferenceMap Load() {
    PreferenceMap preferences;
    std::vector<uint8_t> bytes = ReadWholeFile(PreferencesFile());
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return preferences;
    size_t at = sizeof kMagic;
    // The position never passes the end, so this subtraction cannot wrap. One record with 12 bytes
    // of data takes it from 4 to 12 to 24.
    while (bytes.size() - at >= 8) {
        OSType type = ReadBig32(&bytes[at]);
        uint32_t length = ReadBig32(&bytes[at + 4]);
        at += 8;
        // Comparing with what is left avoids an overflow in at + length. A record that claims too
        // much discards the ones already read as well.
        if (length > bytes.size() - at) return PreferenceMap{};
        // If a type occurs twice, the later record replaces the earlier.
        preferences[type].assign(bytes.begin() + at, bytes.begin() + at + length);
        at += length;
    }
    return preferences;
}

OSErr Save(const PreferenceMap& preferences) {
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    for (const auto& entry : preferences) {
        uint8_t header[8];
        WriteBig32(header, entry.first);
        WriteBig32(header + 4, static_cast<uint32_t>(entry.second.size()));
        bytes.insert(bytes.end(), header, header + 8);
        bytes.insert(bytes.end(), entry.second.begin(), entry.second.end());
    }
    MakeFolder(PreferencesFolder());
    std::string path = PreferencesFile();
    // The new contents go to a second file first, so failing to open it leaves the stored
    // preferences as they were.
    std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return ioErr;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes buffered
    // bytes, so a full disk may only show here.
    written = std::fclose(file) == 0 && written;
    std::remove(path.c_str());  // rename does not replace on Windows
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) return ioErr;
    return noErr;
}

OSErr GetPreference(OSType type, QTAtomContainer* container) {
    if (!container) return paramErr;
    *container = nullptr;
    PreferenceMap preferences = Load();
    auto found = preferences.find(type);
    if (found == preferences.end()) return cannotFindAtomErr;
    const std::vector<uint8_t>& stored = found->second;
    // Stored bytes that are not a proper container are reported as if the type had never been
    // stored.
    if (!IsWellFormedAtomContainer(stored.data(), stored.size())) return cannotFindAtomErr;
    *container = CopyIntoNewHandle(stored.data(), static_cast<Size>(stored.size()), HandleKind::kAtomContainer);
    return *container ? noErr : memFullErr;
}

OSErr SetPreference(OSType type, QTAtomContainer container) {
    if (!IsLiveHandle(container)) return paramErr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*container);
    size_t size = static_cast<size_t>(HandleBytes(container));
    if (!IsWellFormedAtomContainer(bytes, size)) return invalidAtomContainerErr;
    // The file is rewritten whole, so the other types have to be loaded first or they would be
    // lost.
    PreferenceMap preferences = Load();
    preferences[type].assign(bytes, bytes + size);
    return Save(preferences);
}

}  // namespace

void SetPreferencesFolder(const char* folder) { FolderSetting() = folder ? folder : ""; }

std::string PreferencesFile() { return PreferencesFolder() + "/" + kFileName; }

}  // namespace qts

QT_API(OSErr) GetQuickTimePreference(OSType preferenceType, QTAtomContainer* preferenceAtom) {
    // With kNone a failure appears only in the function result; the guard sets neither the memory
    // nor the movies error.
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::GetPreference(preferenceType, preferenceAtom); });
}

QT_API(OSErr) SetQuickTimePreference(OSType preferenceType, QTAtomContainer preferenceAtom) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::SetPreference(preferenceType, preferenceAtom); });
}
