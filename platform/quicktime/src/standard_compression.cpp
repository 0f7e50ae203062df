// The standard image compression dialog ('scdi'/'imag'). It keeps the
// spatial settings it is given ('sptl'), and asking it for settings shows the
// dialog. No user is here, so the dialog's answer is a setting of this
// QuickTime: confirm as set, confirm with a given compressor type, depth and
// quality, or cancel.
#include "codec_components.h"
#include "components.h"
#include "operation.h"
#include "qt_substitute_control.h"

namespace qts {
namespace {

constexpr int32_t kStandardCompressionVersion = 0x00030002;

// One script serves all instances of the dialog, unlike DialogState, which each open instance has
// for itself. The answer stays in force for every later request until it is changed.
struct DialogScript {
    QTSubstituteDialogAnswer answer = kQTSubstituteDialogConfirmAsSet;
    SCSpatialSettings chosen{};
    int32_t shown = 0;
};

DialogScript& Script() {
    static DialogScript script;
    return script;
}

// What a newly opened instance holds until SetInfo or a confirmed dialog replaces it.
struct DialogState {
    SCSpatialSettings spatial{kAnimationCodecType, nullptr, 32, codecNormalQuality};
};

// The storage is the address of a DialogState dressed as a Handle, not a real handle, so it must
// not be dereferenced as one or given to memory calls that expect one.
DialogState* StateOf(Handle storage) { return reinterpret_cast<DialogState*>(storage); }

ComponentResult QT_CALL RequestImageSettings(Handle storage) {
    DialogScript& script = Script();
    // Counted before the answer is looked at, so cancelled dialogs count too.
    ++script.shown;
    if (script.answer == kQTSubstituteDialogCancel) return scUserCancelled;
    // Replaces the whole structure, including the null codec that the script stores, so a codec
    // given earlier through SetInfo is dropped. Cancelling and confirming as set both leave the
    // settings alone.
    if (script.answer == kQTSubstituteDialogConfirmWith) StateOf(storage)->spatial = script.chosen;
    return noErr;
}

// Only the spatial settings are kept; other kinds are not known here.
ComponentResult QT_CALL GetInfo(Handle storage, OSType infoType, void* info) {
    if (infoType != scSpatialSettingsType) return badComponentSelector;
    if (!info) return paramErr;
    *static_cast<SCSpatialSettings*>(info) = StateOf(storage)->spatial;
    return noErr;
}

ComponentResult QT_CALL SetInfo(Handle storage, OSType infoType, void* info) {
    if (infoType != scSpatialSettingsType) return badComponentSelector;
    if (!info) return paramErr;
    // The structure is copied, so the caller's need not outlive the call.
    StateOf(storage)->spatial = *static_cast<const SCSpatialSettings*>(info);
    return noErr;
}

struct Routine {
    int16_t selector;
    ProcPtr function;
};

// The casts drop the signatures, so the compiler cannot check that a routine's parameters match
// its selector. A new request needs its row here, or DialogEntry answers badComponentSelector.
const Routine kRoutines[] = {
    {kSCRequestImageSettingsSelect, reinterpret_cast<ProcPtr>(&RequestImageSettings)},
    {kSCGetInfoSelect, reinterpret_cast<ProcPtr>(&GetInfo)},
    {kSCSetInfoSelect, reinterpret_cast<ProcPtr>(&SetInfo)},
};

ComponentResult QT_CALL DialogEntry(ComponentParameters* params, Handle storage) {
    switch (params->what) {
        case kComponentOpenSelect:
            // No storage exists yet at open, so the state is created here and attached to the
            // instance passed as the first parameter. The close request deletes it.
            SetComponentInstanceStorage(
                reinterpret_cast<ComponentInstance>(static_cast<intptr_t>(FirstParameter(params))),
                reinterpret_cast<Handle>(new DialogState));
            return noErr;
        case kComponentCloseSelect: delete StateOf(storage); return noErr;
        default: break;
    }
    ComponentResult standard;
    if (AnswerStandardRequest(params, kStandardCompressionVersion, &standard)) return standard;
    for (const Routine& routine : kRoutines)
        if (routine.selector == params->what) return CallWithStorage(storage, params, routine.function);
    return badComponentSelector;
}

}  // namespace

void RegisterStandardCompressionComponent() {
    ComponentDescription description{StandardCompressionType, StandardCompressionSubType, kQuickTimeManufacturer, 0, 0};
    RegisterComponentEntry(description, &DialogEntry, "Standard Compression", "Asks for image compression settings",
                           true);
}

// Puts back the default answer and also sets the dialog count to zero, which setting an answer
// does not do.
void ResetCompressionDialogScript() { Script() = DialogScript{}; }

}  // namespace qts

QT_ENTRY(void)
QTSubstituteSetCompressionDialogAnswer(QTSubstituteDialogAnswer answer, CodecType codecType, int16_t depth,
                                       CodecQ quality) {
    qts::Script().answer = answer;
    // Stored whatever the answer is, but read only when the answer is to confirm with given
    // settings.
    qts::Script().chosen = SCSpatialSettings{codecType, nullptr, depth, quality};
}

QT_ENTRY(int32_t) QTSubstituteCompressionDialogCount(void) { return qts::Script().shown; }
