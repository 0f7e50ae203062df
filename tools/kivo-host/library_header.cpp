#include "library_header.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kivohost {

namespace {

class FileBytes {
public:
    explicit FileBytes(const std::string& path) : file_(path, std::ios::binary) {}
    bool Opened() const { return file_.is_open(); }

    // The size bytes at offset; false when the file ends before them.
    bool At(uint64_t offset, size_t size, std::string& bytes) {
        bytes.assign(size, '\0');
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(bytes.data(), static_cast<std::streamsize>(size));
        return file_.gcount() == static_cast<std::streamsize>(size);
    }

    bool Number(uint64_t offset, size_t size, bool bigEndian, uint32_t& value) {
        std::string bytes;
        if (!At(offset, size, bytes)) return false;
        value = 0;
        for (size_t i = 0; i < size; ++i) {
            unsigned char byte = static_cast<unsigned char>(bytes[bigEndian ? i : size - 1 - i]);
            value = (value << 8) | byte;
        }
        return true;
    }

private:
    std::ifstream file_;
};

// A code in a header that tells the word size: ELF's e_ident class byte,
// PE's optional-header magic.
struct WordSize {
    uint32_t code;
    int bits;
};

const WordSize kElfClasses[] = {{1, 32}, {2, 64}};
const WordSize kPeOptionalHeaderMagics[] = {{0x10B, 32}, {0x20B, 64}};

template <size_t N>
int BitsOf(const WordSize (&table)[N], uint32_t code) {
    for (const WordSize& entry : table)
        if (entry.code == code) return entry.bits;
    return 0;
}

struct Machine {
    LibraryFormat format;
    uint32_t code;
    const char* name;
};

constexpr uint32_t kElfMachine386 = 3;
constexpr uint32_t kPeMachineI386 = 0x14C;

const Machine kMachines[] = {
    {LibraryFormat::kElf, kElfMachine386, "x86"},
    {LibraryFormat::kElf, 62, "x86-64"},
    {LibraryFormat::kElf, 40, "ARM"},
    {LibraryFormat::kElf, 183, "AArch64"},
    {LibraryFormat::kElf, 8, "MIPS"},
    {LibraryFormat::kElf, 20, "PowerPC"},
    {LibraryFormat::kElf, 21, "PowerPC 64"},
    {LibraryFormat::kElf, 243, "RISC-V"},
    {LibraryFormat::kPe, kPeMachineI386, "x86"},
    {LibraryFormat::kPe, 0x8664, "x86-64"},
    {LibraryFormat::kPe, 0x1C0, "ARM"},
    {LibraryFormat::kPe, 0x1C4, "ARM Thumb-2"},
    {LibraryFormat::kPe, 0xAA64, "ARM64"},
};

// ELF: e_ident[EI_CLASS] at 4, e_ident[EI_DATA] at 5 (2: big-endian), e_machine at 18.
bool ReadElf(FileBytes& file, LibraryHeader& header) {
    uint32_t elfClass = 0, data = 0, machine = 0;
    if (!file.Number(4, 1, false, elfClass) || !file.Number(5, 1, false, data)) return false;
    if (!file.Number(18, 2, data == 2, machine)) return false;
    header.bits = BitsOf(kElfClasses, elfClass);
    header.machine = machine;
    return true;
}

// PE: e_lfanew at 0x3C names the "PE\0\0" signature; the COFF header's
// Machine follows it, and the optional header's magic 20 bytes later.
bool ReadPe(FileBytes& file, LibraryHeader& header) {
    uint32_t peOffset = 0, machine = 0, magic = 0;
    std::string signature;
    if (!file.Number(0x3C, 4, false, peOffset)) return false;
    if (!file.At(peOffset, 4, signature) || signature != std::string("PE\0\0", 4)) return false;
    if (!file.Number(uint64_t{peOffset} + 4, 2, false, machine)) return false;
    if (!file.Number(uint64_t{peOffset} + 24, 2, false, magic)) return false;
    header.bits = BitsOf(kPeOptionalHeaderMagics, magic);
    header.machine = machine;
    return true;
}

struct FormatReader {
    LibraryFormat format;
    const char* magic;
    size_t magicSize;
    bool (*read)(FileBytes& file, LibraryHeader& header);
};

const FormatReader kFormats[] = {
    {LibraryFormat::kElf, "\177ELF", 4, ReadElf},
    {LibraryFormat::kPe, "MZ", 2, ReadPe},
};

}  // namespace

LibraryHeader ReadLibraryHeader(const std::string& path) {
    LibraryHeader header;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return header;
    FileBytes file(path);
    if (!file.Opened()) return header;
    header.format = LibraryFormat::kNeither;
    for (const FormatReader& reader : kFormats) {
        std::string magic;
        if (!file.At(0, reader.magicSize, magic) || magic != std::string(reader.magic, reader.magicSize)) continue;
        LibraryHeader read;
        read.format = reader.format;
        if (reader.read(file, read)) return read;
    }
    return header;
}

LibraryFormat NativeLibraryFormat() {
#ifdef _WIN32
    return LibraryFormat::kPe;
#else
    return LibraryFormat::kElf;
#endif
}

bool IsX86_32(const LibraryHeader& header) {
    uint32_t x86 = header.format == LibraryFormat::kElf ? kElfMachine386 : kPeMachineI386;
    return header.bits == 32 && header.machine == x86;
}

std::string DescribeArchitecture(const LibraryHeader& header) {
    std::string machine;
    for (const Machine& entry : kMachines)
        if (entry.format == header.format && entry.code == header.machine) machine = entry.name;
    if (machine.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, "machine 0x%x", header.machine);
        machine = code;
    }
    std::string size = header.bits != 0 ? std::to_string(header.bits) + "-bit library" : "library of unknown word size";
    return "a " + size + " for " + machine;
}

}  // namespace kivohost
