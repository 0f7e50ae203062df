// The files the demonstration leaves for a person to look at, written so that
// a failure names the file and the system's reason.
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "demo.h"

namespace kivohost {

std::string SystemReason(int errorNumber) { return std::generic_category().message(errorNumber); }

std::string WriteDemoFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return SystemReason(errno);
    std::string reason;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        reason = SystemReason(errno);
    // A full disk may show only as the last bytes are flushed.
    if (std::fclose(file) != 0 && reason.empty()) reason = SystemReason(errno);
    return reason;
}

void ReportWriteFailure(const DemoContext& context, const std::filesystem::path& path, const std::string& reason) {
    context.out << "could not write " << path.string() << ": " << reason << "\n";
}

}  // namespace kivohost
