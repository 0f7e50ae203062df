#include "quicktime_test.h"

namespace {

struct NamedOperation {
  const char* name;
  void* address;
};

#define OPERATION(name) {#name, reinterpret_cast<void*>(&name)}

// The operations a QuickTime client is known to look up.
const NamedOperation kClientOperations[] = {
    OPERATION(NewHandle), OPERATION(DisposeHandle), OPERATION(HLock), OPERATION(HUnlock),
    OPERATION(PtrToHand), OPERATION(GetHandleSize), OPERATION(MoveHHi), OPERATION(MemError),
    OPERATION(BlockMove), OPERATION(Gestalt), OPERATION(GetMoviesError), OPERATION(MoviesTask),
    OPERATION(OpenADataHandler), OPERATION(NewMovieFromDataRef), OPERATION(NewMovieFromProperties),
    OPERATION(GetMovieTimeScale), OPERATION(GetMovieDuration), OPERATION(GetMovieVolume),
    OPERATION(SetMovieVolume), OPERATION(GetMediaDuration), OPERATION(GetQuickTimePreference),
    OPERATION(SetQuickTimePreference), OPERATION(QTRegisterAccessKey), OPERATION(QTUnregisterAccessKey),
    OPERATION(QTNewAtomContainer), OPERATION(QTInsertChild), OPERATION(QTFindChildByIndex),
    OPERATION(QTGetAtomDataPtr), OPERATION(QTDisposeAtomContainer), OPERATION(OpenComponent),
    OPERATION(OpenDefaultComponent), OPERATION(CloseComponent), OPERATION(CountComponents),
    OPERATION(FindNextComponent), OPERATION(GetComponentInfo), OPERATION(GetComponentVersion),
    OPERATION(GetGWorld), OPERATION(SetGWorld), OPERATION(CFURLCreateWithBytes),
    OPERATION(CFStringCreateWithCString), OPERATION(CFStringCreateWithCharacters), OPERATION(CFRelease),
    OPERATION(DataHGetDataRef), OPERATION(DataHSetDataRefExtension), OPERATION(DisposeMovie),
};

class DispatcherTest : public QuickTimeTest {};

TEST_F(DispatcherTest, AnswersEachOperationByItsDocumentedName) {
  for (const NamedOperation& operation : kClientOperations)
    EXPECT_EQ(theQuickTimeDispatcher(operation.name), operation.address) << operation.name;
}

TEST_F(DispatcherTest, AnswersNullForNamesItLacks) {
  for (const char* name : {"", "NewHandleX", "newhandle", "MCDoAction", "theQuickTimeDispatcher"})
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
