// The method added to the host's Picture.
#include "core/movora.h"

namespace movora {

using namespace kivo;

namespace {

// Thumbnails do not exist on this platform.
HostObject KIVO_CALL MakeThumbnailPicture(HostObject /*picture*/) { return nullptr; }

MethodDefinition kMethods[] = {
    {MOVORA_FUNCTION(MakeThumbnailPicture), nullptr, "MakeThumbnailPictureZVK as picture", 0},
};

}  // namespace

ClassExtensionDefinition g_pictureExtension = {
    kKIVOInterfaceVersion, "picture", 0, 0, 0, nullptr, nullptr, nullptr, 0,
    kMethods, MOVORA_COUNT(kMethods), nullptr, 0, {},
};

}  // namespace movora
