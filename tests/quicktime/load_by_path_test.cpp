// Loads QuickTime.qts by path into a process that does not link it, binds
// its three entries by name and makes a call through each.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "qt_api.h"

namespace {

using CallComponentEntry = ComponentResult(QT_CALL*)(ComponentInstance, ComponentParameters*);

// An operation reached as the client library reaches it: the selector in EAX,
// the documented arguments on the stack.
template <typename Result, typename... Parameters>
Result Route(void* dispatcher, uint32_t selector, Parameters... arguments) {
    typedef Result(__attribute__((regparm(1))) * Entry)(uint32_t, Parameters...);
    return reinterpret_cast<Entry>(dispatcher)(selector, arguments...);
}

// QuickTime's selectors of the operations used here.
constexpr uint32_t kNewHandle = 0x00150008, kGetHandleSize = 0x00150034, kDisposeHandle = 0x00150032,
                   kOpenDefaultComponent = 0x00010021, kCloseComponent = 0x00010008;

class Library {
public:
#ifdef _WIN32
    Library() : module_(LoadLibraryA(KIVO_QUICKTIME_PATH)) {}
    ~Library() {
        if (module_) FreeLibrary(module_);
    }
    void* Entry(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(module_, name)); }
#else
    Library() : module_(dlopen(KIVO_QUICKTIME_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (module_) dlclose(module_);
    }
    void* Entry(const char* name) const { return dlsym(module_, name); }
#endif
    bool loaded() const { return module_ != nullptr; }

private:
#ifdef _WIN32
    HMODULE module_;
#else
    void* module_;
#endif
};

TEST(QuickTimeLoadedByPath, ItsThreeEntriesAreBoundByNameAndWork) {
    Library quickTime;
    ASSERT_TRUE(quickTime.loaded()) << KIVO_QUICKTIME_PATH;
    void* dispatcher = quickTime.Entry("theQuickTimeDispatcher");
    auto callComponent = reinterpret_cast<CallComponentEntry>(quickTime.Entry("_CallComponent"));
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_NE(callComponent, nullptr);
    ASSERT_NE(quickTime.Entry("_CallComponentFunctionWithStorage"), nullptr);
    EXPECT_EQ(quickTime.Entry("NewHandle"), nullptr) << "no operation is exported by name";

    auto h = Route<Handle>(dispatcher, kNewHandle, Size{5});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Route<Size>(dispatcher, kGetHandleSize, h), 5);
    Route<void>(dispatcher, kDisposeHandle, h);

    // The version request (-4) to the pointer data handler.
    auto handler =
        Route<ComponentInstance>(dispatcher, kOpenDefaultComponent, DataHandlerType, PointerDataHandlerSubType);
    ASSERT_NE(handler, nullptr);
    ComponentParameters version{0, 0, kComponentVersionSelect, {0}};
    EXPECT_GT(callComponent(handler, &version), 0);
    EXPECT_EQ(Route<OSErr>(dispatcher, kCloseComponent, handler), noErr);
}

}  // namespace
