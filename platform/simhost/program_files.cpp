/*
 * Finds the running executable's directory through the operating system and reads whole files as
 * bytes, so program files are found whatever the current directory is. A file that cannot be
 * opened gives an empty vector, the same answer as an empty file.
 */
#include "program_files.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace simhost {

std::string ProgramDirectory() {
    char path[4096] = {0};
#ifdef _WIN32
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path - 1);
    std::string full(path, n);
    size_t slash = full.find_last_of("\\/");
#else
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink answers -1 on failure and adds no terminating null, so the length comes from n.
    std::string full(path, n > 0 ? static_cast<size_t>(n) : 0);
    size_t slash = full.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::vector<unsigned char> data;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return data;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + n);
    std::fclose(file);
    return data;
}

std::vector<unsigned char> ReadProgramFile(const std::string& relativePath) {
    return ReadWholeFile(ProgramDirectory() + relativePath);
}

}  // namespace simhost
