// A folder of one run's own under the system's folder for temporary files:
// made fresh (no earlier run's folder is ever taken over) and removed, with
// everything in it, when the run ends.
#ifndef KIVO_HOST_DEMO_TEMPORARY_FOLDER_H
#define KIVO_HOST_DEMO_TEMPORARY_FOLDER_H

#include <filesystem>
#include <string>

namespace kivohost {

class TemporaryFolder {
public:
    // A folder named "PREFIX" and a few random letters.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when none could be made; error() then says why.
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace kivohost

#endif
