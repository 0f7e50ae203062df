// The documented calls that are component requests underneath: each builds
// the parameter block and makes the request as _CallComponent does, so each
// counts as one operation.
#include "components.h"
#include "data_refs.h"
#include "operation.h"

namespace {

template <class... Words>
ComponentResult Request(ComponentInstance instance, int16_t selector, Words... words) {
  return qts::Operation(qts::ErrorFamily::kNone, ComponentResult{memFullErr},
                        [&] { return qts::Request(instance, selector, words...); });
}

}  // namespace

QT_API(ComponentResult) DataHSetDataRef(DataHandler dh, Handle dataRef) {
  return Request(dh, kDataHSetDataRefSelect, dataRef);
}

QT_API(ComponentResult) DataHGetDataRef(DataHandler dh, Handle* dataRef) {
  return Request(dh, kDataHGetDataRefSelect, dataRef);
}

QT_API(ComponentResult) DataHGetFileSize(DataHandler dh, int32_t* fileSize) {
  return Request(dh, kDataHGetFileSizeSelect, fileSize);
}

QT_API(ComponentResult) DataHSetDataRefExtension(DataHandler dh, Handle extension, OSType idType) {
  return Request(dh, kDataHSetDataRefExtensionSelect, extension, idType);
}

QT_API(ComponentResult) DataHGetDataRefExtension(DataHandler dh, Handle* extension, OSType idType) {
  return Request(dh, kDataHGetDataRefExtensionSelect, extension, idType);
}

// Finds the data handler for the reference's type, opens it and gives it
// the reference; an instance that cannot take the reference is closed again.
QT_API(OSErr) OpenADataHandler(Handle dataRef, OSType dataHandlerSubType, Handle anchorDataRef,
                               OSType anchorDataRefType, TimeBase tb, int32_t flags,
                               ComponentInstance* dh) {
  (void)anchorDataRef;  // references here are absolute: nothing to resolve against
  (void)anchorDataRefType;
  (void)tb;
  (void)flags;  // every handler here reads only
  return qts::Operation(qts::ErrorFamily::kMovies, OSErr{memFullErr}, [&]() -> OSErr {
    if (!dh) return paramErr;
    *dh = nullptr;
    ComponentDescription looking{DataHandlerType, dataHandlerSubType, 0, 0, 0};
    Component handler = qts::FindNext(nullptr, &looking);
    OSErr err = handler ? qts::OpenInstance(handler, dh) : OSErr{noDataHandler};
    if (err == noErr) {
      err = static_cast<OSErr>(qts::Request(*dh, kDataHSetDataRefSelect, dataRef));
      if (err != noErr) {
        qts::CloseInstance(*dh);
        *dh = nullptr;
      }
    }
    qts::SetMoviesError(err);
    return err;
  });
}
