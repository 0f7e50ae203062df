#include "quicktime_test.h"

#ifdef _WIN32
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace {

// The address the library exports under a name; a program's own reference to
// an imported function may be a thunk of its own instead.
void* ExportedAddress(const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QuickTime.qts"), name));
#else
  return dlsym(RTLD_DEFAULT, name);
#endif
}

// The operations a QuickTime client is known to look up.
const char* const kClientOperations[] = {
    "NewHandle", "DisposeHandle", "HLock", "HUnlock", "PtrToHand", "GetHandleSize", "MoveHHi", "MemError",
    "BlockMove", "Gestalt", "GetMoviesError", "MoviesTask", "OpenADataHandler", "NewMovieFromDataRef",
    "NewMovieFromProperties", "GetMovieTimeScale", "GetMovieDuration", "GetMovieVolume", "SetMovieVolume",
    "GetMediaDuration", "GetQuickTimePreference", "SetQuickTimePreference", "QTRegisterAccessKey",
    "QTUnregisterAccessKey", "QTNewAtomContainer", "QTInsertChild", "QTFindChildByIndex", "QTGetAtomDataPtr",
    "QTDisposeAtomContainer", "OpenComponent", "OpenDefaultComponent", "CloseComponent", "CountComponents",
    "FindNextComponent", "GetComponentInfo", "GetComponentVersion", "GetGWorld", "SetGWorld",
    "CFURLCreateWithBytes", "CFStringCreateWithCString", "CFStringCreateWithCharacters", "CFRelease",
    "DataHGetDataRef", "DataHSetDataRefExtension", "DisposeMovie",
};

class DispatcherTest : public QuickTimeTest {};

TEST_F(DispatcherTest, AnswersEachOperationByItsDocumentedName) {
  for (const char* name : kClientOperations) {
    EXPECT_NE(theQuickTimeDispatcher(name), nullptr) << name;
    EXPECT_EQ(theQuickTimeDispatcher(name), ExportedAddress(name)) << name;
  }
}

TEST_F(DispatcherTest, AnswersNullForNamesItLacks) {
  for (const char* name : {"", "NewHandleX", "newhandle", "MCDoActionX", "theQuickTimeDispatcher"})
    EXPECT_EQ(theQuickTimeDispatcher(name), nullptr) << name;
  EXPECT_EQ(theQuickTimeDispatcher(nullptr), nullptr);
}

TEST_F(DispatcherTest, AnOperationReachedByNameBehavesAsTheDocumentedFunction) {
  using NewHandleFunction = Handle(QT_CALL*)(Size);
  using DisposeHandleFunction = void(QT_CALL*)(Handle);
  auto newHandle = reinterpret_cast<NewHandleFunction>(theQuickTimeDispatcher("NewHandle"));
  auto disposeHandle = reinterpret_cast<DisposeHandleFunction>(theQuickTimeDispatcher("DisposeHandle"));
  Handle h = newHandle(12);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 12);
  disposeHandle(h);
}

}  // namespace
