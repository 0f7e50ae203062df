// Files kivo-host writes for a person (the demonstration's pictures and
// movie, the reference), written whole so that a failure names the system's
// reason.
#ifndef KIVO_HOST_OUTPUT_FILE_H
#define KIVO_HOST_OUTPUT_FILE_H

#include <cstddef>
#include <filesystem>
#include <string>

namespace kivohost {

// The system's words for an errno value: "No such file or directory".
std::string SystemReason(int errorNumber);

// Writes size bytes to path, replacing what was there: empty when done,
// otherwise the system's reason.
std::string WriteWholeFile(const std::filesystem::path& path, const void* bytes, size_t size);

}  // namespace kivohost

#endif
