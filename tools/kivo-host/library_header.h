// What a library file's first bytes say it is, read without loading it: the
// container (ELF or PE), its word size and the machine it is built for.
#ifndef KIVO_HOST_LIBRARY_HEADER_H
#define KIVO_HOST_LIBRARY_HEADER_H

#include <string>

namespace kivohost {

enum class LibraryFormat {
    kUnreadable,  // the file could not be opened or read
    kNeither,     // readable, but neither an ELF nor a PE image
    kElf,
    kPe,
};

struct LibraryHeader {
    LibraryFormat format = LibraryFormat::kUnreadable;
    int bits = 0;          // 32 or 64; 0 when the header names no known word size
    unsigned machine = 0;  // ELF e_machine, PE Machine
};

LibraryHeader ReadLibraryHeader(const std::string& path);

// The format kivo-host itself is built in, and so the one it can load.
LibraryFormat NativeLibraryFormat();
// A 32-bit x86 image, as kivo-host and the plug-ins are.
bool IsX86_32(const LibraryHeader& header);
// "a 64-bit library for x86-64", "a 32-bit library for machine 0x5a".
std::string DescribeArchitecture(const LibraryHeader& header);

}  // namespace kivohost

#endif
