#include "host_test.h"

#ifndef _WIN32
#include <kivo_win32_resources.h>
#endif

namespace kivotest {

// The plug-ins' own GDI objects are the host's audit's, on both targets. The
// linux-i686 stand-in also counts every object in the process, the host's
// own surfaces included; Windows keeps no count that Wine answers
// (GetGuiResources gives 0 there), so there the audit alone speaks.
int LiveGdiObjects() {
#ifdef _WIN32
    return 0;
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
