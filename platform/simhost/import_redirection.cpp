#include "import_redirection.h"

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace simhost {

namespace {

void* ReplacementFor(const char* name, const ImportRedirection* redirections, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(redirections[i].name, name) == 0) return redirections[i].replacement;
    }
    return nullptr;
}

#ifdef _WIN32

// The import address table is read-only once the loader has filled it.
void WriteSlot(ULONG_PTR* slot, void* replacement) {
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return;
    *slot = reinterpret_cast<ULONG_PTR>(replacement);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

// One DLL's imports: the lookup table keeps the names, the address table the
// addresses the loader bound them to, entry for entry.
int RedirectDescriptor(uint8_t* base, const IMAGE_IMPORT_DESCRIPTOR& d, const ImportRedirection* redirections,
                       size_t count) {
    if (d.OriginalFirstThunk == 0) return 0;  // bound without names: nothing to go by
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d.OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d.FirstThunk);
    int redirected = 0;
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        void* replacement = ReplacementFor(reinterpret_cast<const char*>(byName->Name), redirections, count);
        if (replacement == nullptr) continue;
        WriteSlot(&slots->u1.Function, replacement);
        ++redirected;
    }
    return redirected;
}

}  // namespace

int RedirectImports(void* library, const ImportRedirection* redirections, size_t count) {
    auto* base = static_cast<uint8_t*>(library);
    if (base == nullptr) return 0;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return 0;
    int redirected = 0;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
        redirected += RedirectDescriptor(base, *d, redirections, count);
    }
    return redirected;
}

#else

struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    const char* strings = nullptr;
    const ElfW(Rel) * pltRelocations = nullptr;
    size_t pltRelocationBytes = 0;
    const ElfW(Rel) * relocations = nullptr;
    size_t relocationBytes = 0;
};

// glibc has already added the load address to the addresses in a loaded
// object's dynamic section; other loaders leave them as offsets.
template <typename T>
const T* Address(const link_map& map, ElfW(Addr) value) {
    return reinterpret_cast<const T*>(value < map.l_addr ? map.l_addr + value : value);
}

DynamicTables TablesOf(const link_map& map) {
    DynamicTables t;
    for (const ElfW(Dyn)* d = map.l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
            case DT_SYMTAB: t.symbols = Address<ElfW(Sym)>(map, d->d_un.d_ptr); break;
            case DT_STRTAB: t.strings = Address<char>(map, d->d_un.d_ptr); break;
            case DT_JMPREL: t.pltRelocations = Address<ElfW(Rel)>(map, d->d_un.d_ptr); break;
            case DT_PLTRELSZ: t.pltRelocationBytes = d->d_un.d_val; break;
            case DT_REL: t.relocations = Address<ElfW(Rel)>(map, d->d_un.d_ptr); break;
            case DT_RELSZ: t.relocationBytes = d->d_un.d_val; break;
            default: break;
        }
    }
    return t;
}

// GOT slots may lie in the part the loader made read-only after relocating
// (RELRO); that page stays writable from here on, which only this process's
// host sees.
void WriteSlot(void** slot, void* replacement) {
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t start = reinterpret_cast<uintptr_t>(slot) & ~(page - 1);
    if (mprotect(reinterpret_cast<void*>(start), page, PROT_READ | PROT_WRITE) != 0) return;
    *slot = replacement;
}

// Calls through the PLT use jump slots; a function whose address is taken
// uses a GLOB_DAT slot. Both hold the function's address once bound.
int RedirectRelocations(const link_map& map, const DynamicTables& t, const ElfW(Rel) * relocations, size_t bytes,
                        const ImportRedirection* redirections, size_t count) {
    int redirected = 0;
    for (size_t i = 0; relocations != nullptr && i < bytes / sizeof(ElfW(Rel)); ++i) {
        const ElfW(Rel)& r = relocations[i];
        unsigned type = ELF32_R_TYPE(r.r_info);
        if (type != R_386_JMP_SLOT && type != R_386_GLOB_DAT) continue;
        const char* name = t.strings + t.symbols[ELF32_R_SYM(r.r_info)].st_name;
        void* replacement = ReplacementFor(name, redirections, count);
        if (replacement == nullptr) continue;
        WriteSlot(reinterpret_cast<void**>(map.l_addr + r.r_offset), replacement);
        ++redirected;
    }
    return redirected;
}

}  // namespace

int RedirectImports(void* library, const ImportRedirection* redirections, size_t count) {
    link_map* map = nullptr;
    if (library == nullptr || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return 0;
    DynamicTables t = TablesOf(*map);
    if (t.symbols == nullptr || t.strings == nullptr) return 0;
    return RedirectRelocations(*map, t, t.pltRelocations, t.pltRelocationBytes, redirections, count) +
           RedirectRelocations(*map, t, t.relocations, t.relocationBytes, redirections, count);
}

#endif

}  // namespace simhost
