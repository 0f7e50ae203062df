// Sending a loaded library's calls of imported functions to functions of the
// host's own: the entries of the library's import table (a PE's import
// address table, an ELF object's GOT slots) that name a function of the list
// are overwritten with the replacement's address. The library's code is left
// as it is; only the addresses it calls through change, as a loader that
// bound those names to other functions would have made them.
#ifndef SIMHOST_IMPORT_REDIRECTION_H
#define SIMHOST_IMPORT_REDIRECTION_H

#include <cstddef>

namespace simhost {

struct ImportRedirection {
    const char* name;   // the imported function's name
    void* replacement;  // takes the same arguments with the same convention
};

// `library` is the handle LoadLibraryA or dlopen answered. Answers how many
// import entries now lead to a replacement.
int RedirectImports(void* library, const ImportRedirection* redirections, size_t count);

}  // namespace simhost

#endif
