// The module handle of the executable. There are no PE images here, so the
// handle is an address that no other module shares; only its identity matters.
#include "executable_module.h"

namespace kivo_win32 {

HMODULE ExecutableModule() {
    static HINSTANCE__ executable{};
    return &executable;
}

}  // namespace kivo_win32

extern "C" {

// Only the executable itself is known by handle; named modules are not.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    return lpModuleName == nullptr ? kivo_win32::ExecutableModule() : nullptr;
}

}  // extern "C"
