#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kivohost {

std::string SystemReason(int errorNumber) { return std::generic_category().message(errorNumber); }

std::string WriteWholeFile(const std::filesystem::path& path, const void* bytes, size_t size) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return SystemReason(errno);
    std::string reason;
    if (size != 0 && std::fwrite(bytes, 1, size, file) != size) reason = SystemReason(errno);
    // A full disk may show only as the last bytes are flushed.
    if (std::fclose(file) != 0 && reason.empty()) reason = SystemReason(errno);
    return reason;
}

}  // namespace kivohost
