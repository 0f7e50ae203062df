// The controls declared in qt_substitute_control.h.
#include "qt_substitute_control.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "access_keys.h"
#include "cf_objects.h"
#include "codec_components.h"
#include "components.h"
#include "errors.h"
#include "fault_injection.h"
#include "gestalt.h"
#include "graphics_port.h"
#include "gworlds.h"
#include "memory.h"
#include "movie_files.h"
#include "movies.h"
#include "preferences.h"

namespace {

int32_t LiveCount(QTSubstituteLiveKind kind) {
  switch (kind) {
    case kQTSubstituteLiveHandles:
      return qts::LiveHandleCount(qts::HandleKind::kPlain);
    case kQTSubstituteLivePointers:
      return qts::LivePointerCount();
    case kQTSubstituteLiveAtomContainers:
      return qts::LiveHandleCount(qts::HandleKind::kAtomContainer);
    case kQTSubstituteLiveMovies:
      return qts::LiveMovieCount();
    case kQTSubstituteLiveCFObjects:
      return qts::LiveCFObjectCount();
    case kQTSubstituteLiveComponentInstances:
      return qts::LiveInstanceCount(0);
    case kQTSubstituteLiveDataHandlers:
      return qts::LiveInstanceCount(DataHandlerType);
    case kQTSubstituteLiveMovieFiles:
      return qts::OpenMovieFileCount();
    case kQTSubstituteLiveGWorlds:
      return qts::LiveGWorldCount();
    case kQTSubstituteLiveLockedPixMaps:
      return qts::LockedPixMapCount();
    default:
      return 0;
  }
}

}  // namespace

QT_API(int32_t) QTSubstituteLiveCount(QTSubstituteLiveKind kind) { return LiveCount(kind); }

// Data handlers are component instances too, so they are not added twice.
QT_API(int32_t) QTSubstituteLiveTotal(void) {
  int32_t total = 0;
  for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
    if (kind != kQTSubstituteLiveDataHandlers) total += LiveCount(static_cast<QTSubstituteLiveKind>(kind));
  return total;
}

QT_API(void) QTSubstituteFailOperation(int32_t n) { qts::FailOperation(n); }
QT_API(int32_t) QTSubstituteOperationCount(void) { return qts::OperationCount(); }

QT_API(void) QTSubstituteReset(void) {
  try {
    qts::DisposeAllMovies();
    qts::CloseAllMovieFiles();
    qts::CloseAllInstances();
    qts::ForgetRegisteredComponents();
    qts::ReleaseAllCFObjects();
    qts::DisposeAllMemory();
    qts::ForgetAccessKeys();
    qts::DisposeAllGWorlds();
    qts::ResetCompressionDialogScript();
    qts::ResetGestalt();
    qts::SetPreferencesFolder(nullptr);
    qts::ResetGraphicsPort();
    qts::ResetErrors();
    qts::ResetFaultInjection();
  } catch (...) {
  }
}

QT_API(void) QTSubstituteSetGestalt(OSType selector, int32_t response) {
  qts::SetGestaltResponse(selector, response);
}
QT_API(void) QTSubstituteRemoveGestalt(OSType selector) { qts::RemoveGestaltResponse(selector); }
QT_API(void) QTSubstituteSetQuickTimeVersion(int32_t version) {
  qts::SetGestaltResponse(gestaltQuickTime, version);
}

QT_API(void) QTSubstituteSetPreferencesFolder(const char* folder) { qts::SetPreferencesFolder(folder); }

QT_API(Boolean) QTSubstituteGetPreferencesFile(char* buffer, int32_t bufferSize) {
  std::string path = qts::PreferencesFile();
  if (!buffer || bufferSize <= 0 || path.size() + 1 > static_cast<size_t>(bufferSize)) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 1;
}

QT_API(int32_t) QTSubstituteAccessKeyCount(const char* accessKeyType) {
  return qts::RegisteredAccessKeyCount(accessKeyType);
}

QT_API(int32_t) QTSubstituteMovieTaskCount(Movie theMovie) {
  MovieRecord* movie = qts::FindMovie(theMovie);
  return movie ? movie->taskCount : 0;
}

QT_API(int32_t) QTSubstituteMovieFlags(Movie theMovie) {
  MovieRecord* movie = qts::FindMovie(theMovie);
  return movie ? movie->flags : 0;
}

QT_API(OSType) QTSubstituteMovieDataRefType(Movie theMovie) {
  MovieRecord* movie = qts::FindMovie(theMovie);
  return movie ? movie->dataRef.type : 0;
}

QT_API(int32_t) QTSubstituteMovieDataRefExtension(Movie theMovie, OSType extensionType, void* buffer,
                                                  int32_t bufferSize) {
  MovieRecord* movie = qts::FindMovie(theMovie);
  std::vector<uint8_t> bytes;
  if (!movie || !movie->dataRef.GetExtension(extensionType, &bytes)) return -1;
  if (buffer && bufferSize > 0)
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), static_cast<size_t>(bufferSize)));
  return static_cast<int32_t>(bytes.size());
}

QT_API(CGrafPtr) QTSubstituteCurrentPort(void) { return qts::CurrentPort(); }
QT_API(GDHandle) QTSubstituteCurrentDevice(void) { return qts::CurrentDevice(); }
QT_API(CGrafPtr) QTSubstituteScreenPort(void) { return qts::ScreenPort(); }
QT_API(GDHandle) QTSubstituteMainDevice(void) { return qts::MainDevice(); }
QT_API(CGrafPtr) QTSubstituteMovieDrawingPort(void) { return qts::MovieDrawingPort(); }
