// The base of every test that runs a plug-in in the simulated host: a fresh
// host before the test, and after it the audit (no leaked or over-released
// host reference, no GDI object left behind).
#ifndef KIVO_TESTS_HOST_TEST_H
#define KIVO_TESTS_HOST_TEST_H

#include <gtest/gtest.h>

#include <string>

#include "plugin_library.h"
#include "simulated_host.h"

namespace kivotest {

int LiveGdiObjects();

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the plug-in beside the test program into the host as it is set now.
    void LoadPlugin(const std::string& name);
    void UnloadPlugin() { plugin_.Unload(); }

    simhost::Settings& settings() { return simhost::CurrentSettings(); }
    simhost::PluginLibrary plugin_;

private:
    int gdiObjectsAtStart_ = 0;
};

// A reference the test owns, released when the test is done with it.
class HeldString {
public:
    explicit HeldString(HostString s = nullptr) : s_(s) {}
    explicit HeldString(const std::string& text) : s_(simhost::NewString(text)) {}
    ~HeldString() { simhost::Release(s_); }
    HeldString(const HeldString&) = delete;
    HeldString& operator=(const HeldString&) = delete;
    HostString get() const { return s_; }
    operator HostString() const { return s_; }

private:
    HostString s_;
};

class HeldObject {
public:
    explicit HeldObject(HostObject o = nullptr) : o_(o) {}
    ~HeldObject() { simhost::Release(o_); }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;
    HostObject get() const { return o_; }
    operator HostObject() const { return o_; }
    HostObject release() {
        HostObject o = o_;
        o_ = nullptr;
        return o;
    }

private:
    HostObject o_;
};

}  // namespace kivotest

#endif
