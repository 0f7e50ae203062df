#include "demo_temporary_folder.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <system_error>

namespace kivohost {

namespace {

const int kAttempts = 100;

std::string RandomSuffix(std::mt19937& random) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    if (error) {
        error_ = "no folder for temporary files: " + error.message();
        return;
    }
    std::mt19937 random(std::random_device{}() ^
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path candidate = parent / (prefix + RandomSuffix(random));
        // Made here and now, or taken already (by another run): never reused.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (error) {
            error_ = "cannot make " + candidate.string() + ": " + error.message();
            return;
        }
    }
    error_ = "cannot make a folder in " + parent.string() + ": " + std::to_string(kAttempts) + " names were all taken";
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error)
        std::cerr << "kivo-host: cannot remove the temporary folder " << path_.string() << ": " << error.message()
                  << "\n";
}

}  // namespace kivohost
