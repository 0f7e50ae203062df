// theQuickTimeDispatcher: the one table of operation names and addresses.
// Each name is QuickTime's documented function name, and each address a
// function with the documented signature and the cdecl convention.
#include <cstring>

#include "qt_api.h"

namespace {

struct Operation {
  const char* name;
  void* address;
};

#define QT_OPERATION(name) {#name, reinterpret_cast<void*>(&name)}

const Operation kOperations[] = {
    QT_OPERATION(NewHandle),
    QT_OPERATION(NewHandleClear),
    QT_OPERATION(DisposeHandle),
    QT_OPERATION(GetHandleSize),
    QT_OPERATION(SetHandleSize),
    QT_OPERATION(HLock),
    QT_OPERATION(HUnlock),
    QT_OPERATION(HGetState),
    QT_OPERATION(HSetState),
    QT_OPERATION(MoveHHi),
    QT_OPERATION(PtrToHand),
    QT_OPERATION(PtrAndHand),
    QT_OPERATION(HandToHand),
    QT_OPERATION(MemError),
    QT_OPERATION(NewPtr),
    QT_OPERATION(NewPtrClear),
    QT_OPERATION(DisposePtr),
    QT_OPERATION(GetPtrSize),
    QT_OPERATION(BlockMove),
    QT_OPERATION(BlockMoveData),
    QT_OPERATION(Gestalt),
    QT_OPERATION(QTNewAtomContainer),
    QT_OPERATION(QTDisposeAtomContainer),
    QT_OPERATION(QTInsertChild),
    QT_OPERATION(QTFindChildByIndex),
    QT_OPERATION(QTFindChildByID),
    QT_OPERATION(QTCountChildrenOfType),
    QT_OPERATION(QTGetAtomDataPtr),
    QT_OPERATION(QTCopyAtomDataToPtr),
    QT_OPERATION(QTSetAtomData),
    QT_OPERATION(QTRemoveAtom),
    QT_OPERATION(QTLockContainer),
    QT_OPERATION(QTUnlockContainer),
    QT_OPERATION(GetQuickTimePreference),
    QT_OPERATION(SetQuickTimePreference),
    QT_OPERATION(QTRegisterAccessKey),
    QT_OPERATION(QTUnregisterAccessKey),
    QT_OPERATION(QTGetAccessKeys),
    QT_OPERATION(FindNextComponent),
    QT_OPERATION(CountComponents),
    QT_OPERATION(GetComponentInfo),
    QT_OPERATION(OpenComponent),
    QT_OPERATION(OpenAComponent),
    QT_OPERATION(OpenDefaultComponent),
    QT_OPERATION(OpenADefaultComponent),
    QT_OPERATION(CloseComponent),
    QT_OPERATION(GetComponentVersion),
    QT_OPERATION(GetComponentInstanceError),
    QT_OPERATION(GetComponentInstanceStorage),
    QT_OPERATION(SetComponentInstanceStorage),
    QT_OPERATION(RegisterComponent),
    QT_OPERATION(UnregisterComponent),
    QT_OPERATION(OpenADataHandler),
    QT_OPERATION(DataHSetDataRef),
    QT_OPERATION(DataHGetDataRef),
    QT_OPERATION(DataHGetFileSize),
    QT_OPERATION(DataHSetDataRefExtension),
    QT_OPERATION(DataHGetDataRefExtension),
    QT_OPERATION(CFRetain),
    QT_OPERATION(CFRelease),
    QT_OPERATION(CFGetRetainCount),
    QT_OPERATION(CFStringCreateWithCString),
    QT_OPERATION(CFStringCreateWithCharacters),
    QT_OPERATION(CFStringGetLength),
    QT_OPERATION(CFStringGetCString),
    QT_OPERATION(CFURLCreateWithBytes),
    QT_OPERATION(GetGWorld),
    QT_OPERATION(SetGWorld),
    QT_OPERATION(EnterMovies),
    QT_OPERATION(ExitMovies),
    QT_OPERATION(GetMoviesError),
    QT_OPERATION(GetMoviesStickyError),
    QT_OPERATION(ClearMoviesStickyError),
    QT_OPERATION(NewMovieFromDataRef),
    QT_OPERATION(NewMovieFromHandle),
    QT_OPERATION(NewMovieFromProperties),
    QT_OPERATION(DisposeMovie),
    QT_OPERATION(MoviesTask),
    QT_OPERATION(GetMovieTimeScale),
    QT_OPERATION(GetMovieDuration),
    QT_OPERATION(GetMovieVolume),
    QT_OPERATION(SetMovieVolume),
    QT_OPERATION(GetMoviePreferredRate),
    QT_OPERATION(GetMovieActive),
    QT_OPERATION(SetMovieActive),
    QT_OPERATION(GetMovieBox),
    QT_OPERATION(GetMovieGWorld),
    QT_OPERATION(SetMovieGWorld),
    QT_OPERATION(GetMovieTrackCount),
    QT_OPERATION(GetMovieIndTrack),
    QT_OPERATION(GetMovieIndTrackType),
    QT_OPERATION(GetTrackID),
    QT_OPERATION(GetTrackMovie),
    QT_OPERATION(GetTrackDuration),
    QT_OPERATION(GetTrackVolume),
    QT_OPERATION(GetTrackDimensions),
    QT_OPERATION(GetTrackMedia),
    QT_OPERATION(GetMediaTrack),
    QT_OPERATION(GetMediaTimeScale),
    QT_OPERATION(GetMediaDuration),
    QT_OPERATION(GetMediaHandlerDescription),
    QT_OPERATION(GetMediaSampleCount),
    QT_OPERATION(GetMediaSampleDescriptionCount),
    QT_OPERATION(GetMediaSampleDescription),
    QT_OPERATION(GetMediaSample),
    {"CallComponentFunctionWithStorage", reinterpret_cast<void*>(&_CallComponentFunctionWithStorage)},
};

#undef QT_OPERATION

}  // namespace

QT_API(void*) theQuickTimeDispatcher(const char* operationName) {
  if (!operationName) return nullptr;
  for (const Operation& operation : kOperations)
    if (std::strcmp(operation.name, operationName) == 0) return operation.address;
  return nullptr;
}
