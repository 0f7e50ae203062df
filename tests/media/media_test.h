// The base of every Movora test: the plug-in in the simulated host, with
// QuickTime.qts loaded in the process (this program links it) and fresh for
// each test. At the end, besides the host's audit: nothing of QuickTime's
// left live, and the current port and device as they were.
#ifndef KIVO_TESTS_MEDIA_TEST_H
#define KIVO_TESTS_MEDIA_TEST_H

#include <map>
#include <string>
#include <vector>

#include "host_entry_spy.h"
#include "host_test.h"
#include "movie_fixtures.h"
#include "qt_api.h"
#include "qt_substitute_control.h"
#include "quicktime_audit.h"

namespace kivotest {

// The function of the method a class or extension registered with this
// declaration (a module method's for an empty record name), called
// directly: for the instances a host never passes (nil), the overloaded
// names a call by name cannot choose between, and results as the function
// gives them (a Boolean's byte, which a call by name reads as true or false).
template <typename Function>
Function RegisteredFunction(const std::string& recordName, const std::string& declaration) {
    for (const simhost::Registration& r : simhost::Registrations()) {
        if (recordName.empty() && r.kind == simhost::RecordKind::ModuleMethod) {
            auto* method = static_cast<const MethodDefinition*>(r.record);
            if (method->declaration == declaration) return reinterpret_cast<Function>(method->function);
            continue;
        }
        if (r.kind != simhost::RecordKind::Class && r.kind != simhost::RecordKind::ClassExtension) continue;
        auto* record = static_cast<const ClassDefinition*>(r.record);
        if (recordName != record->name) continue;
        for (uint32_t i = 0; i < record->methodCount; ++i) {
            if (record->methods[i].declaration == declaration) {
                return reinterpret_cast<Function>(record->methods[i].function);
            }
        }
    }
    ADD_FAILURE() << recordName << " registered no " << declaration;
    return nullptr;
}

class MediaTest : public HostTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads Movora into the host as it is set now (SetUp does not).
    void LoadMovora() { LoadPlugin("Movora"); }
    // Loads Movora with the spy of host_entry_spy.h between it and the host.
    void LoadMovoraThroughSpy() {
        ResetSpy();
        ASSERT_TRUE(plugin_.Load(simhost::PluginLibrary::PathOf("Movora"), SpyingResolver()));
    }

    // A folder for this test alone, for preferences and files.
    std::string TestFolder() const;

    simhost::Value Call(const std::string& method, const std::vector<simhost::Value>& arguments = {}) {
        return simhost::CallModuleMethod(method, arguments);
    }
    // The QuickTime movie a returned host Movie stands for.
    static Movie MovieOf(const simhost::Value& movie) {
        return static_cast<Movie>(simhost::QuickTimeMovieOf(movie.object));
    }

private:
    CGrafPtr portAtStart_ = nullptr;
    GDHandle deviceAtStart_ = nullptr;
};

}  // namespace kivotest

#endif
