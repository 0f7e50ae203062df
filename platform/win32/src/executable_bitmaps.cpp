// The bitmaps the executable carries as resources. On Windows they are linked
// into the image; here the host registers them at start.
#include "executable_bitmaps.h"

#include <kivo_win32_resources.h>
#include <windows.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"
#include "bmp_file.h"

namespace kivo_win32 {
namespace {

constexpr unsigned kMaxResourceId = 0xFFFF;  // what MAKEINTRESOURCE can carry

// A resource is not a GDI object: it is kept outside the handle table and
// copied into a new bitmap at every load.
std::map<unsigned, std::unique_ptr<Bitmap>>& Resources() {
    static std::map<unsigned, std::unique_ptr<Bitmap>> resources;
    return resources;
}

bool Register(unsigned id, const BITMAPINFOHEADER& header, const void* bits) {
    if (id == 0 || id > kMaxResourceId || bits == nullptr) return false;
    std::unique_ptr<Bitmap> resource = Bitmap::NewDibSection(header);
    if (resource == nullptr) return false;
    std::memcpy(resource->bits.data(), bits, resource->bits.size());
    Resources()[id] = std::move(resource);
    return true;
}

std::vector<char> ReadFile(const char* path) {
    std::vector<char> bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return bytes;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    return bytes;
}

// The id of a file named <decimal id>.bmp, or 0.
unsigned IdOfFileName(const char* name) {
    char* end = nullptr;
    unsigned long id = std::strtoul(name, &end, 10);
    if (end == name || name[0] < '0' || name[0] > '9' || std::strcmp(end, ".bmp") != 0) return 0;
    return id <= kMaxResourceId ? static_cast<unsigned>(id) : 0;
}

}  // namespace

const Bitmap* FindExecutableBitmap(unsigned id) {
    auto found = Resources().find(id);
    return found != Resources().end() ? found->second.get() : nullptr;
}

}  // namespace kivo_win32

using namespace kivo_win32;

extern "C" {

int KivoWin32RegisterExecutableBitmap(unsigned id, const BITMAPINFO* info, const void* bits) {
    return info != nullptr && Register(id, info->bmiHeader, bits);
}

int KivoWin32RegisterExecutableBitmapFromBmp(unsigned id, const void* bmp, size_t size) {
    BmpImage image;
    return ParseBmp(bmp, size, image) && Register(id, image.header, image.bits);
}

int KivoWin32RegisterExecutableBitmapFile(unsigned id, const char* path) {
    if (path == nullptr) return 0;
    std::vector<char> bytes = ReadFile(path);
    return KivoWin32RegisterExecutableBitmapFromBmp(id, bytes.data(), bytes.size());
}

int KivoWin32RegisterExecutableBitmapDirectory(const char* directory) {
    DIR* listing = directory != nullptr ? opendir(directory) : nullptr;
    if (listing == nullptr) return 0;
    int registered = 0;
    while (dirent* entry = readdir(listing)) {
        unsigned id = IdOfFileName(entry->d_name);
        std::string path = std::string(directory) + "/" + entry->d_name;
        if (id != 0 && KivoWin32RegisterExecutableBitmapFile(id, path.c_str())) ++registered;
    }
    closedir(listing);
    return registered;
}

void KivoWin32ForgetExecutableBitmaps(void) { Resources().clear(); }

}  // extern "C"
