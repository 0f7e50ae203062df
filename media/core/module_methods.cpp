// The module methods, in the order the host offers them.
#include "functions/module_methods.h"
#include "movora.h"

namespace movora {

MethodDefinition g_moduleMethods[13] = {
    {MOVORA_FUNCTION(LastQuickTimeError), nullptr, "LastQuickTimeErrorZVK as integer", 0},
    {MOVORA_FUNCTION(QuickTimeGetUsersConnectionSpeed), nullptr, "QuickTimeGetUsersConnectionSpeedZVK as integer", 0},
    {MOVORA_FUNCTION(QuickTimeSetUsersConnectionSpeed), nullptr, "QuickTimeSetUsersConnectionSpeedZVK(newspeed as integer) as boolean", 0},
    {MOVORA_FUNCTION(QuickTimePoll), nullptr, "QuickTimePollZVK", 0},
    {MOVORA_FUNCTION(OpenMovieFromMemoryBlock), nullptr, "OpenMovieFromMemoryBlockZVK(mem as memoryblock, offset as integer, size as integer, name as string, mime as string) as movie", 0},
    {MOVORA_FUNCTION(OpenMovieFromString), nullptr, "OpenMovieFromStringZVK(data as string, name as string, mime as string) as movie", 0},
    {MOVORA_FUNCTION(OpenMovieHandle), nullptr, "OpenMovieHandleZVK(moviehandle as integer) as Movie", 0},
    {MOVORA_FUNCTION(OpenEditableMovieHandle), nullptr, "OpenEditableMovieHandleZVK(moviehandle as integer) as EditableMovie", 0},
    {MOVORA_FUNCTION(GestaltQuery), nullptr, "GestaltZVK(code as string, byref result as integer) as Boolean", 0},
    {MOVORA_FUNCTION(OpenMovieURL), nullptr, "OpenMovieURLZVK(url as string, flags as integer) as movie", 0},
    {MOVORA_FUNCTION(QTRegisterAccessKeyMethod), nullptr, "QTRegisterAccessKeyZVK(accessKeyType as string, flags as integer, accessKey as string) as integer", 0},
    {MOVORA_FUNCTION(QTUnregisterAccessKeyMethod), nullptr, "QTUnregisterAccessKeyZVK(accessKeyType as string, flags as integer, accessKey as string) as integer", 0},
    {MOVORA_FUNCTION(OpenURLMovie), nullptr, "OpenURLMovieZVK(url as string) as movie", 0},
};

}  // namespace movora
