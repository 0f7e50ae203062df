#include "writable_image.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace fuzz {

namespace {

struct Interval {
    uintptr_t begin, end;
};

// What the loader tells of the library that holds an address.
struct LoadedLibrary {
    uintptr_t wanted = 0;
    bool found = false;
    uintptr_t base = 0;
    std::string path;
    std::vector<Interval> writable, readOnlyAfterRelocation;
};

uintptr_t PageDown(uintptr_t address) {
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return address & ~(page - 1);
}

bool Holds(const dl_phdr_info* info, uintptr_t address) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        if (h.p_type == PT_LOAD && address >= begin && address < begin + h.p_memsz) return true;
    }
    return false;
}

int Visit(dl_phdr_info* info, size_t, void* context) {
    auto* library = static_cast<LoadedLibrary*>(context);
    if (!Holds(info, library->wanted)) return 0;
    library->found = true;
    library->base = info->dlpi_addr;
    library->path = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name : "/proc/self/exe";
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        uintptr_t begin = info->dlpi_addr + h.p_vaddr, end = begin + h.p_memsz;
        if (h.p_type == PT_LOAD && (h.p_flags & PF_W) != 0) library->writable.push_back({begin, end});
        // The loader protects whole pages: the last partial page stays writable.
        if (h.p_type == PT_GNU_RELRO) library->readOnlyAfterRelocation.push_back({PageDown(begin), PageDown(end)});
    }
    return 1;
}

std::vector<Interval> Subtract(const std::vector<Interval>& from, Interval cut) {
    std::vector<Interval> left;
    for (const Interval& i : from) {
        if (cut.end <= i.begin || cut.begin >= i.end) {
            left.push_back(i);
            continue;
        }
        if (i.begin < cut.begin) left.push_back({i.begin, cut.begin});
        if (cut.end < i.end) left.push_back({cut.end, i.end});
    }
    return left;
}

struct Section {
    std::string name;
    Interval place;  // where it lies in memory
};

template <typename T>
bool ReadAt(std::ifstream& file, uint64_t offset, T* out, size_t count = 1) {
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count));
    return static_cast<bool>(file);
}

// The allocated sections of the library's file, placed at its base.
bool ReadSections(const LoadedLibrary& library, std::vector<Section>* sections) {
    std::ifstream file(library.path, std::ios::binary);
    ElfW(Ehdr) header;
    if (!ReadAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum) {
        return false;
    }
    std::vector<ElfW(Shdr)> table(header.e_shnum);
    if (!ReadAt(file, header.e_shoff, table.data(), table.size())) return false;
    const ElfW(Shdr)& names = table[header.e_shstrndx];
    std::string text(names.sh_size, '\0');
    if (!ReadAt(file, names.sh_offset, text.data(), text.size())) return false;
    for (const ElfW(Shdr) & s : table) {
        if ((s.sh_flags & SHF_ALLOC) == 0 || s.sh_name >= text.size()) continue;
        uintptr_t begin = library.base + s.sh_addr;
        sections->push_back({text.c_str() + s.sh_name, {begin, begin + s.sh_size}});
    }
    return true;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void CopyUnchecked(uint8_t* to, const uint8_t* from, size_t size) {
    asm volatile("cld\n\trep movsb" : "+D"(to), "+S"(from), "+c"(size) : : "memory", "cc");
}

WritableImage WritableImage::Of(const void* address) {
    WritableImage image;
    LoadedLibrary library;
    library.wanted = reinterpret_cast<uintptr_t>(address);
    std::vector<Section> sections;
    dl_iterate_phdr(&Visit, &library);
    if (!library.found || !ReadSections(library, &sections)) return image;
    std::vector<Interval> kept = library.writable;
    for (const Interval& relro : library.readOnlyAfterRelocation) kept = Subtract(kept, relro);
    for (const Section& s : sections) {
        if (!StartsWith(s.name, "__sancov_")) continue;
        kept = Subtract(kept, s.place);
        if (s.name == "__sancov_cntrs" || s.name == "__sancov_bools") {
            image.counters_.push_back({reinterpret_cast<uint8_t*>(s.place.begin), s.place.end - s.place.begin});
        }
    }
    for (const Interval& i : kept) {
        SavedRange saved{{reinterpret_cast<uint8_t*>(i.begin), i.end - i.begin}, std::vector<uint8_t>(i.end - i.begin)};
        CopyUnchecked(saved.bytes.data(), saved.range.start, saved.range.size);
        image.ranges_.push_back(std::move(saved));
    }
    return image;
}

size_t WritableImage::Bytes() const {
    size_t total = 0;
    for (const SavedRange& r : ranges_) total += r.range.size;
    return total;
}

void WritableImage::Restore() const {
    for (const SavedRange& r : ranges_) CopyUnchecked(r.range.start, r.bytes.data(), r.range.size);
}

}  // namespace fuzz
