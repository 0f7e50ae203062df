// Methods added to the host's MoviePlayer, driving its QuickTime movie
// controller.
#include "core/movora.h"

namespace movora {

using namespace kivo;

namespace {

const int32_t kStoppedHere = -1;

void KIVO_CALL Step(HostObject /*player*/, int32_t /*steps*/) {}
void KIVO_CALL SelectAll(HostObject /*player*/) {}
void KIVO_CALL SelectNone(HostObject /*player*/) {}
void KIVO_CALL Redraw(HostObject /*player*/) {}
int32_t KIVO_CALL ControlbarHeight(HostObject /*player*/) { return 0; }
int32_t KIVO_CALL Paste(HostObject /*player*/, HostObject /*source*/) { return kStoppedHere; }
int32_t KIVO_CALL MovieChangedTo(HostObject /*player*/, HostObject /*movie*/) { return kStoppedHere; }
HostObject KIVO_CALL Cut(HostObject /*player*/) { return nullptr; }
HostObject KIVO_CALL Copy(HostObject /*player*/) { return nullptr; }
int32_t KIVO_CALL Clear(HostObject /*player*/) { return kStoppedHere; }
int32_t KIVO_CALL Undo(HostObject /*player*/) { return kStoppedHere; }
int32_t KIVO_CALL MovieChanged(HostObject /*player*/) { return kStoppedHere; }
uint8_t KIVO_CALL GetEditable(HostObject /*player*/) { return 0; }
void KIVO_CALL SetEditable(HostObject /*player*/, uint32_t /*value*/) {}
int32_t KIVO_CALL GetVolume(HostObject /*player*/) { return 0; }
void KIVO_CALL SetVolume(HostObject /*player*/, int32_t /*value*/) {}
int32_t KIVO_CALL ShowStatusMessage(HostObject /*player*/, HostString /*message*/) { return kStoppedHere; }
uint8_t KIVO_CALL GetPlaySelection(HostObject /*player*/) { return 0; }
void KIVO_CALL SetPlaySelection(HostObject /*player*/, uint32_t /*value*/) {}
uint8_t KIVO_CALL GetPlayEveryFrame(HostObject /*player*/) { return 0; }
void KIVO_CALL SetPlayEveryFrame(HostObject /*player*/, uint32_t /*value*/) {}
uint8_t KIVO_CALL GetKeysEnabled(HostObject /*player*/) { return 0; }
void KIVO_CALL SetKeysEnabled(HostObject /*player*/, uint32_t /*value*/) {}

MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(Step), nullptr, "StepZVK(value as integer)", 0},
    {MOVORA_FUNCTION(SelectAll), nullptr, "SelectAllZVK", 0},
    {MOVORA_FUNCTION(SelectNone), nullptr, "SelectNoneZVK", 0},
    {MOVORA_FUNCTION(Redraw), nullptr, "RedrawZVK", 0},
    {MOVORA_FUNCTION(ControlbarHeight), nullptr, "ControlbarHeightZVK as integer", 0},
    {MOVORA_FUNCTION(Paste), nullptr, "PasteZVK(source as movie) as integer", 0},
    {MOVORA_FUNCTION(MovieChangedTo), nullptr, "MovieChangedZVK(themovie as movie) as integer", 0},
    {MOVORA_FUNCTION(Cut), nullptr, "CutZVK as movie", 0},
    {MOVORA_FUNCTION(Copy), nullptr, "CopyZVK as movie", 0},
    {MOVORA_FUNCTION(Clear), nullptr, "ClearZVK as integer", 0},
    {MOVORA_FUNCTION(Undo), nullptr, "UndoZVK as integer", 0},
    {MOVORA_FUNCTION(MovieChanged), nullptr, "MovieChangedZVK as integer", 0},
    {MOVORA_FUNCTION(GetEditable), MOVORA_FUNCTION(SetEditable), "EditableZVK as boolean", 0},
    {MOVORA_FUNCTION(GetVolume), MOVORA_FUNCTION(SetVolume), "VolumeZVK as integer", 0},
    {MOVORA_FUNCTION(ShowStatusMessage), nullptr, "ShowStatusMessage(message as string) as integer", 0},
    {MOVORA_FUNCTION(GetPlaySelection), MOVORA_FUNCTION(SetPlaySelection), "PlaySelectionZVK as boolean", 0},
    {MOVORA_FUNCTION(GetPlayEveryFrame), MOVORA_FUNCTION(SetPlayEveryFrame), "PlayEveryFrameZVK as boolean", 0},
    {MOVORA_FUNCTION(GetKeysEnabled), MOVORA_FUNCTION(SetKeysEnabled), "KeysEnabledZVK as boolean", 0},
};

}  // namespace

ClassExtensionDefinition g_moviePlayerExtension = {
    kKIVOInterfaceVersion, "Movieplayer", 0, 0, 0, nullptr, nullptr, nullptr, 0,
    kMethods, MOVORA_COUNT(kMethods), nullptr, 0, {},
};

}  // namespace movora
