// linux-i686 only: a library loaded into the host process binds to these calls
// by their plain names, with the stdcall convention it declared them with.
#include <dlfcn.h>

#include "gdi_test.h"

namespace {

using DrawExecutableBitmap = int (*)(void* target, unsigned id, int x, int y, int cx, int cy);

class PluginBindingTest : public GdiTest {
protected:
    void SetUp() override {
        module_ = dlopen(KIVO_PLUGIN_BINDING_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
        draw_ = reinterpret_cast<DrawExecutableBitmap>(dlsym(module_, "DrawExecutableBitmap"));
        ASSERT_NE(draw_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) dlclose(module_);
        GdiTest::TearDown();
    }

    void* module_ = nullptr;
    DrawExecutableBitmap draw_ = nullptr;
};

TEST_F(PluginBindingTest, DrawsAnExecutableBitmapThroughTheHostsCalls) {
    const ExecutableBitmap& separator = kExecutableBitmaps[1];
    Dib target = NewDib(60, 50, {32, true});
    HDC targetDC = NewDibDC(target);
    ASSERT_TRUE(draw_(targetDC, separator.id, 20, 10, 40, 32));
    EXPECT_EQ(target.Pixel(20, 10), separator.background);
    EXPECT_EQ(target.Pixel(20 + separator.markX, 10 + separator.markY), separator.mark);
    EXPECT_EQ(target.Pixel(19, 10), 0u) << "left of the destination";
    EXPECT_EQ(target.Pixel(20, 42), 0u) << "below the 32 rows asked for";
    EXPECT_FALSE(draw_(targetDC, 303, 0, 0, 40, 32));
    EXPECT_TRUE(DeleteDC(targetDC));
    EXPECT_TRUE(DeleteObject(target.handle));
}

}  // namespace
