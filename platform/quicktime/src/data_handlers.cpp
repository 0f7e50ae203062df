#include "data_handlers.h"

#include <memory>

#include "components.h"
#include "data_refs.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

struct DataHandlerState {
    OSType subType;
    bool hasRef = false;
    DataRef ref;
};

DataHandlerState* StateOf(Handle storage) { return reinterpret_cast<DataHandlerState*>(storage); }

// The request routines, called with the parameters of the documented calls.

ComponentResult QT_CALL SetDataRef(Handle storage, Handle dataRef) {
    DataHandlerState* state = StateOf(storage);
    if (!IsLiveHandle(dataRef)) return nilHandleErr;
    DataRef parsed;
    if (!ParseDataRef(state->subType, reinterpret_cast<const uint8_t*>(*dataRef),
                      static_cast<size_t>(HandleBytes(dataRef)), &parsed))
        return invalidDataRef;
    state->ref = parsed;
    state->hasRef = true;
    return noErr;
}

ComponentResult QT_CALL GetDataRef(Handle storage, Handle* dataRef) {
    DataHandlerState* state = StateOf(storage);
    if (!dataRef) return paramErr;
    *dataRef = nullptr;
    if (!state->hasRef) return invalidDataRef;
    std::vector<uint8_t> bytes = state->ref.Serialize();
    *dataRef = CopyIntoNewHandle(bytes.data(), static_cast<Size>(bytes.size()));
    return *dataRef ? noErr : memFullErr;
}

ComponentResult QT_CALL GetFileSize(Handle storage, int32_t* fileSize) {
    DataHandlerState* state = StateOf(storage);
    if (!fileSize) return paramErr;
    if (!state->hasRef) return invalidDataRef;
    std::unique_ptr<ByteSource> source;
    if (OSErr err = OpenDataRefSource(state->ref, &source)) return err;
    *fileSize = static_cast<int32_t>(source->Size());
    return noErr;
}

ComponentResult QT_CALL SetDataRefExtension(Handle storage, Handle extension, OSType idType) {
    DataHandlerState* state = StateOf(storage);
    if (!IsLiveHandle(extension)) return nilHandleErr;
    if (!state->hasRef) return invalidDataRef;
    state->ref.SetExtension(idType, reinterpret_cast<const uint8_t*>(*extension),
                            static_cast<size_t>(HandleBytes(extension)));
    return noErr;
}

ComponentResult QT_CALL GetDataRefExtension(Handle storage, Handle* extension, OSType idType) {
    DataHandlerState* state = StateOf(storage);
    if (!extension) return paramErr;
    *extension = nullptr;
    std::vector<uint8_t> bytes;
    if (!state->hasRef || !state->ref.GetExtension(idType, &bytes)) return cannotFindAtomErr;
    *extension = CopyIntoNewHandle(bytes.data(), static_cast<Size>(bytes.size()));
    return *extension ? noErr : memFullErr;
}

struct Routine {
    int16_t selector;
    ProcPtr function;
};

const Routine kRoutines[] = {
    {kDataHSetDataRefSelect, reinterpret_cast<ProcPtr>(&SetDataRef)},
    {kDataHGetDataRefSelect, reinterpret_cast<ProcPtr>(&GetDataRef)},
    {kDataHGetFileSizeSelect, reinterpret_cast<ProcPtr>(&GetFileSize)},
    {kDataHSetDataRefExtensionSelect, reinterpret_cast<ProcPtr>(&SetDataRefExtension)},
    {kDataHGetDataRefExtensionSelect, reinterpret_cast<ProcPtr>(&GetDataRefExtension)},
};

ComponentResult OpenHandler(ComponentParameters* params, OSType subType) {
    auto self = reinterpret_cast<ComponentInstance>(static_cast<intptr_t>(FirstParameter(params)));
    auto* state = new DataHandlerState{subType, false, DataRef{}};
    SetComponentInstanceStorage(self, reinterpret_cast<Handle>(state));
    return noErr;
}

ComponentResult CanDo(int16_t selector) {
    for (const Routine& routine : kRoutines)
        if (routine.selector == selector) return 1;
    return selector >= kComponentUnregisterSelect && selector <= kComponentOpenSelect;
}

ComponentResult Dispatch(ComponentParameters* params, Handle storage, OSType subType) {
    switch (params->what) {
        case kComponentOpenSelect: return OpenHandler(params, subType);
        case kComponentCloseSelect: delete StateOf(storage); return noErr;
        case kComponentCanDoSelect: return CanDo(static_cast<int16_t>(FirstParameter(params)));
        default: break;
    }
    ComponentResult standard;
    if (AnswerStandardRequest(params, kDataHandlerVersion, &standard)) return standard;
    for (const Routine& routine : kRoutines)
        if (routine.selector == params->what) return CallWithStorage(storage, params, routine.function);
    return badComponentSelector;
}

template <OSType SubType>
ComponentResult QT_CALL HandlerEntry(ComponentParameters* params, Handle storage) {
    return Dispatch(params, storage, SubType);
}

struct BuiltInHandler {
    OSType subType;
    ComponentRoutineProcPtr entry;
    const char* name;
    const char* info;
};

const BuiltInHandler kHandlers[] = {
    {PointerDataHandlerSubType, &HandlerEntry<PointerDataHandlerSubType>, "Pointer Data Handler",
     "Reads movie data from memory"},
    {HandleDataHandlerSubType, &HandlerEntry<HandleDataHandlerSubType>, "Handle Data Handler",
     "Reads movie data from a handle"},
    {URLDataHandlerSubType, &HandlerEntry<URLDataHandlerSubType>, "URL Data Handler",
     "Reads movie data named by a file URL"},
};

}  // namespace

void RegisterDataHandlerComponents() {
    for (const BuiltInHandler& handler : kHandlers) {
        ComponentDescription description{DataHandlerType, handler.subType, kQuickTimeManufacturer, 0, 0};
        RegisterComponentEntry(description, handler.entry, handler.name, handler.info, true);
    }
}

}  // namespace qts

// Finds the data handler for the reference's type, opens it and gives it
// the reference; an instance that cannot take the reference is closed again.
QT_API(OSErr)
OpenADataHandler(Handle dataRef, OSType dataHandlerSubType, Handle anchorDataRef, OSType anchorDataRefType, TimeBase tb,
                 int32_t flags, ComponentInstance* dh) {
    (void)anchorDataRef;  // references here are absolute: nothing to resolve against
    (void)anchorDataRefType;
    (void)tb;
    return qts::Operation(qts::ErrorFamily::kMovies, OSErr{memFullErr}, [&]() -> OSErr {
        if (!dh) return paramErr;
        *dh = nullptr;
        // Every handler here reads only: one asked to write as well is refused.
        if ((flags & kDataHCanWrite) != 0) {
            qts::SetMoviesError(permErr);
            return permErr;
        }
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
