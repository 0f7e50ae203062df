// Files that ship beside the host program in bin/ (fonts, bitmaps).
#ifndef SIMHOST_PROGRAM_FILES_H
#define SIMHOST_PROGRAM_FILES_H

#include <string>
#include <vector>

namespace simhost {

std::string ProgramDirectory();  // with a trailing separator
std::vector<unsigned char> ReadProgramFile(const std::string& relativePath);
std::vector<unsigned char> ReadWholeFile(const std::string& path);

}  // namespace simhost

#endif
