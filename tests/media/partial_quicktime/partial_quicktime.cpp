// A QuickTime.qts that lacks one of its three entries (PARTIAL_LACKS_...): a
// client must take it for no QuickTime at all, and so must never call the others.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#define PARTIAL_EXPORT extern "C" __declspec(dllexport)
#else
#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

[[noreturn]] void Called(const char* entry) {
    std::fprintf(stderr, "%s of a QuickTime without all three entries was called\n", entry);
    std::abort();
}

}  // namespace

#ifndef PARTIAL_LACKS_DISPATCHER
PARTIAL_EXPORT void theQuickTimeDispatcher(void) { Called("theQuickTimeDispatcher"); }
#endif
#ifndef PARTIAL_LACKS_CALL_COMPONENT
PARTIAL_EXPORT int _CallComponent(void*, void*) { Called("_CallComponent"); }
#endif
#ifndef PARTIAL_LACKS_WITH_STORAGE
PARTIAL_EXPORT int _CallComponentFunctionWithStorage(void*, void*, void*) {
    Called("_CallComponentFunctionWithStorage");
}
#endif
