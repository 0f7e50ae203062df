#include "host_test.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <kivo_win32_resources.h>
#endif

namespace kivotest {

int LiveGdiObjects() {
#ifdef _WIN32
    return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
#else
    return static_cast<int>(KivoWin32LiveObjectCount());
#endif
}

void HostTest::SetUp() {
    simhost::ResetHost();
    simhost::RegisterExecutableBitmaps();
    gdiObjectsAtStart_ = LiveGdiObjects();
}

void HostTest::TearDown() {
    plugin_.Unload();
    std::vector<std::string> findings = simhost::Audit();
    for (const std::string& finding : findings) ADD_FAILURE() << "host audit: " << finding;
    simhost::ResetHost();
    EXPECT_EQ(LiveGdiObjects(), gdiObjectsAtStart_) << "GDI objects left behind";
}

void HostTest::LoadPlugin(const std::string& name) {
    ASSERT_TRUE(plugin_.Load(simhost::PluginLibrary::PathOf(name))) << name << " did not load";
}

}  // namespace kivotest
