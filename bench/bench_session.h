// What every benchmark stands on: the simulated host with a plug-in loaded
// as the host loads it, and QuickTime.qts fresh, as the tests have them. The
// benchmarks reach QuickTime's operations as any client does, through the
// substitute's client stubs (qt_api.h).
// The host entries that make or take something are counted on their way to
// the host, so that a benchmark can say what the plug-in made per call.
#ifndef KIVO_BENCH_SESSION_H
#define KIVO_BENCH_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "qt_api.h"
#include "qt_substitute_control.h"
#include "simulated_host.h"

namespace kivobench {

// Host entries of the plug-in that make a string or an object, or take a reference.
struct HostMakes {
    int64_t strings = 0;     // KIVOBuildString, KIVOConvertString
    int64_t objects = 0;     // PluginNewInstance, PtrToMemoryBlock
    int64_t references = 0;  // KIVOLockObject
};
HostMakes& Made();

// A fresh host and QuickTime with one plug-in ("Movora", "Tabrin") loaded
// through the counting resolver.
class PluginSession {
public:
    explicit PluginSession(const std::string& plugin);
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;
    bool Loaded() const { return library_.Loaded(); }

private:
    simhost::PluginLibrary library_;
};

// A host entry as the simulated host answers it, or null.
void* HostEntry(const char* name);

// The function of a registered module method or class method, by the start
// of its declaration ("OpenMovieFromStringZVK("), or null.
void* ModuleMethodFunction(const std::string& declarationStart);
void* ClassMethodFunction(const std::string& className, const std::string& declarationStart);

// A movie file of exactly `bytes` bytes: a fixture's header (file type and
// movie atoms) followed by one media-data atom stretched to the size. The
// sample table still points at the fixture's own samples at its start.
std::vector<uint8_t> MovieOfSize(size_t bytes);

// Frame `index` of a 300-frame animation, 640x480, 32 bits per pixel with the
// bytes of each pixel in A, R, G, B order, rows `rowBytes` apart.
enum { kFrameWidth = 640, kFrameHeight = 480, kFrameCount = 300 };
void DrawFrame(int index, uint8_t* pixels, int32_t rowBytes);

}  // namespace kivobench

#endif
