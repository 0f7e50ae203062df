// The image compressors and decompressors as components, so that a client
// finds them by type ('imco', 'imdc') and subtype (the image format). They
// answer only the Component Manager's own requests; compressing goes through
// the Image Compression Manager's calls. The flags name the depths each takes
// (1 << 0 for 1 bit, 1 << 1 for 2, ... 1 << 5 for 32; 24 counts as 32).
#include "codec_components.h"

#include "components.h"
#include "image_codecs.h"

namespace qts {
namespace {

struct CodecComponent {
    OSType type;
    CodecType subType;
    const char* name;  // "" for none
    const char* info;
};

constexpr int32_t kCodecVersion = 0x00020001;

const CodecComponent kCodecComponents[] = {
    {compressorComponentType, kAnimationCodecType, "Animation",
     "Compresses images as runs of pixels, losslessly from normal quality up"},
    {compressorComponentType, kRawCodecType, "None", "Stores images uncompressed"},
    {decompressorComponentType, kAnimationCodecType, "Animation", ""},
    {decompressorComponentType, kRawCodecType, "", ""},
};

uint32_t DepthFlags(CodecType subType) {
    const CodecInfo* codec = FindCodec(subType);
    uint32_t flags = 0;
    const int depths[] = {1, 2, 4, 8, 16, 32};
    for (int bit = 0; bit < 6; ++bit)
        if (codec && codec->takesDepth(depths[bit])) flags |= 1u << bit;
    return flags;
}

ComponentResult QT_CALL CodecEntry(ComponentParameters* params, Handle storage) {
    (void)storage;
    if (params->what == kComponentOpenSelect || params->what == kComponentCloseSelect) return noErr;
    ComponentResult standard;
    if (AnswerStandardRequest(params, kCodecVersion, &standard)) return standard;
    return badComponentSelector;
}

}  // namespace

void RegisterCodecComponents() {
    for (const CodecComponent& codec : kCodecComponents) {
        ComponentDescription description{codec.type, codec.subType, kQuickTimeManufacturer, DepthFlags(codec.subType),
                                         0};
        RegisterComponentEntry(description, &CodecEntry, codec.name, codec.info, true);
    }
}

}  // namespace qts
