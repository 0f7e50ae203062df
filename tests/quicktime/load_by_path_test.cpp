// Loads QuickTime.qts by path into a process that does not link it, binds
// its three entries by name and makes a call through each.
#include <gtest/gtest.h>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include "qt_api.h"

namespace {

using Dispatcher = void*(QT_CALL*)(const char*);
using CallComponent = ComponentResult(QT_CALL*)(ComponentInstance, ComponentParameters*);
using NewHandleFunction = Handle(QT_CALL*)(Size);
using DisposeHandleFunction = void(QT_CALL*)(Handle);
using GetHandleSizeFunction = Size(QT_CALL*)(Handle);
using OpenDefault = ComponentInstance(QT_CALL*)(OSType, OSType);
using Close = OSErr(QT_CALL*)(ComponentInstance);

class Library {
 public:
#ifdef _WIN32
  Library() : module_(LoadLibraryA(KIVO_QUICKTIME_PATH)) {}
  ~Library() { if (module_) FreeLibrary(module_); }
  void* Entry(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(module_, name)); }
#else
  Library() : module_(dlopen(KIVO_QUICKTIME_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() { if (module_) dlclose(module_); }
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
  auto dispatcher = reinterpret_cast<Dispatcher>(quickTime.Entry("theQuickTimeDispatcher"));
  auto callComponent = reinterpret_cast<CallComponent>(quickTime.Entry("_CallComponent"));
  ASSERT_NE(dispatcher, nullptr);
  ASSERT_NE(callComponent, nullptr);
  ASSERT_NE(quickTime.Entry("_CallComponentFunctionWithStorage"), nullptr);

  auto newHandle = reinterpret_cast<NewHandleFunction>(dispatcher("NewHandle"));
  auto getHandleSize = reinterpret_cast<GetHandleSizeFunction>(dispatcher("GetHandleSize"));
  auto disposeHandle = reinterpret_cast<DisposeHandleFunction>(dispatcher("DisposeHandle"));
  ASSERT_TRUE(newHandle && getHandleSize && disposeHandle);
  Handle h = newHandle(5);
  EXPECT_EQ(getHandleSize(h), 5);
  disposeHandle(h);

  // The version request (-4) to the pointer data handler.
  auto openDefault = reinterpret_cast<OpenDefault>(dispatcher("OpenDefaultComponent"));
  auto close = reinterpret_cast<Close>(dispatcher("CloseComponent"));
  ComponentInstance handler = openDefault(DataHandlerType, PointerDataHandlerSubType);
  ASSERT_NE(handler, nullptr);
  ComponentParameters version{0, 0, kComponentVersionSelect, {0}};
  EXPECT_GT(callComponent(handler, &version), 0);
  EXPECT_EQ(close(handler), noErr);
}

}  // namespace
