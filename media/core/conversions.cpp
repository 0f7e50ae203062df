#include "conversions.h"

#include "host/host_string.h"
#include "quicktime.h"

namespace movora {

using namespace kivo;

namespace {

HostObject WrapMovie(const char* hostClass, qt::Movie movie) {
    if (movie == nullptr) return nullptr;
    HostObject instance = PluginNewInstance(hostClass);
    if (instance == nullptr) return nullptr;
    KIVOSetMovieMovie(instance, movie);
    // A host without KIVOSetMovieMovie did not take the movie, which would be
    // left with nobody: no Movie is handed back, and the caller keeps it.
    if (!KIVOSetMovieMovieBound()) {
        KIVOUnlockObject(instance);
        return nullptr;
    }
    return instance;
}

}  // namespace

HostObject MakeHostMovie(qt::Movie movie) { return WrapMovie("Movie", movie); }

HostObject MakeHostEditableMovie(qt::Movie movie) { return WrapMovie("EditableMovie", movie); }

HostString FolderItemToSystemPath(HostObject folderItem) {
    if (folderItem == nullptr) return nullptr;
    HostString path = KIVOpathFromFolderItem(folderItem);
    if (path == nullptr) return nullptr;
    uint32_t systemEncoding = KIVOGetFontEncoding("System");
    HostString converted = KIVOConvertString(path, systemEncoding);
    KIVOUnlockString(path);
    return converted;
}

// The host keeps every text NUL-terminated, so the path is handed over in place.
bool FolderItemToFileSpec(qt::FSSpec* spec, HostObject folderItem) {
    if (folderItem == nullptr) return false;
    HostString path = FolderItemToSystemPath(folderItem);
    char* name = const_cast<char*>(reinterpret_cast<const char*>(TextBytes(path)));
    qt::OSErr answer = qt::NativePathNameToFSSpec(name, spec, qt::kFullNativePath);
    KIVOUnlockString(path);
    return answer == 0;
}

qt::OSType HostStringToFourCC(HostString text) {
    HostString macRoman = KIVOConvertString(text, kKIVOEncodingMacRoman);
    HostString source = macRoman != nullptr ? macRoman : text;
    const uint8_t* bytes = TextBytes(source);
    int32_t length = TextLength(source);
    qt::OSType code = 0x20202020;
    for (int32_t i = 0; i < 4 && i < length; ++i) {
        int shift = 24 - 8 * i;
        code = (code & ~(0xFFu << shift)) | (uint32_t(bytes[i]) << shift);
    }
    KIVOUnlockString(macRoman);
    return code;
}

HostString FourCCToHostString(qt::OSType code) {
    uint8_t bytes[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
    bool ascii = (code & 0x80808080u) == 0;
    return BuildHostString(bytes, 4, ascii ? kKIVOEncodingASCII : kKIVOEncodingMacRoman);
}

HostString BuildHostString(const void* bytes, int32_t length, uint32_t encoding) {
    // A negative length is no text either; the host is never asked to copy one.
    if (bytes == nullptr || length <= 0) return nullptr;
    HostString text = KIVOBuildString(bytes, length);
    if (text == nullptr) return nullptr;
    KIVOSetStringEncoding(text, encoding);
    return text;
}

}  // namespace movora
