// Methods added to the host's FolderItem: is the file a movie or a picture,
// and opening it as a Movie or EditableMovie.
#include "core/movora.h"

namespace movora {

using namespace kivo;

namespace {

uint8_t KIVO_CALL IsMovieFile(HostObject /*item*/) { return 0; }
uint8_t KIVO_CALL IsPictureFile(HostObject /*item*/) { return 0; }
// Thumbnails do not exist on this platform.
HostObject KIVO_CALL MakeThumbnailPicture(HostObject /*item*/) { return nullptr; }
HostObject KIVO_CALL OpenAsMovie(HostObject /*item*/) { return nullptr; }
HostObject KIVO_CALL OpenAsEditableMovie(HostObject /*item*/) { return nullptr; }
HostObject KIVO_CALL OpenAsMovieWithFlags(HostObject /*item*/, int32_t /*flags*/) { return nullptr; }
HostObject KIVO_CALL OpenAsEditableMovieWithFlags(HostObject /*item*/, int32_t /*flags*/) { return nullptr; }
HostObject KIVO_CALL OpenAsMovieWithProperties(HostObject /*item*/, uint32_t /*preservePitch*/, uint32_t /*async*/,
                                               int32_t /*quality*/) {
    return nullptr;
}

// On hosts before 6.0 start-up rewrites these declarations without defaults.
MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(IsMovieFile), nullptr, "IsMovieFileZVK as boolean", 0},
    {MOVORA_FUNCTION(IsPictureFile), nullptr, "IsPictureFileZVK as boolean", 0},
    {MOVORA_FUNCTION(MakeThumbnailPicture), nullptr, "MakeThumbnailPictureZVK as picture", 0},
    {MOVORA_FUNCTION(OpenAsMovie), nullptr, "OpenAsMovieZVK as movie", 0},
    {MOVORA_FUNCTION(OpenAsEditableMovie), nullptr, "OpenAsEditableMovieZVK as movie", 0},
    {MOVORA_FUNCTION(OpenAsMovieWithFlags), nullptr, "OpenAsMovieWithFlagsZVK(flags as integer) as movie", 0},
    {MOVORA_FUNCTION(OpenAsEditableMovieWithFlags), nullptr, "OpenAsEditableMovieWithFlagsZVK(flags as integer) as movie", 0},
    {MOVORA_FUNCTION(OpenAsMovieWithProperties), nullptr, "OpenAsMovieWithPropertiesZVK(RateChangesPreservePitch as boolean=false, Async as boolean=false, quality as integer=-1) as movie", 0},
};

}  // namespace

ClassExtensionDefinition g_folderItemExtension = {
    kKIVOInterfaceVersion, "folderitem", 0, 0, 0, nullptr, nullptr, nullptr, 0,
    kMethods, MOVORA_COUNT(kMethods), nullptr, 0, {},
};

}  // namespace movora
