// The files the demonstration leaves for a person to look at, written so that
// a failure names the file and the system's reason.
#include "demo.h"
#include "output_file.h"

namespace kivohost {

std::string WriteDemoFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

void ReportWriteFailure(const DemoContext& context, const std::filesystem::path& path, const std::string& reason) {
    context.out << "could not write " << path.string() << ": " << reason << "\n";
}

}  // namespace kivohost
