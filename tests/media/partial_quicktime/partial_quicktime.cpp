// A QuickTime.qts that lacks _CallComponentFunctionWithStorage: a client must
// take it for no QuickTime at all, and so must never call its dispatcher.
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

PARTIAL_EXPORT void theQuickTimeDispatcher(void) { Called("theQuickTimeDispatcher"); }
PARTIAL_EXPORT int _CallComponent(void*, void*) { Called("_CallComponent"); }
