#ifndef KIVO_TESTS_TOOLBAR_TEST_H
#define KIVO_TESTS_TOOLBAR_TEST_H

#include "host_test.h"

namespace kivotest {

// Tabrin loaded into a development-environment host recent enough for
// toolbar items, with a window to place them on.
class ToolbarTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        LoadPlugin("Tabrin");
        window_ = simhost::NewGraphics(120, 90, 0xFFFFFFFF);
    }
    void TearDown() override {
        simhost::Release(window_);
        HostTest::TearDown();
    }

    HostObject NewItem(const char* control, HostRect bounds = {0, 0, 40, 40}) {
        return simhost::NewControl(control, window_, bounds);
    }

    HostObject window_ = nullptr;
};

inline HostRect Rect(int top, int left, int bottom, int right) {
    return HostRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                    static_cast<int16_t>(right)};
}

}  // namespace kivotest

#endif
