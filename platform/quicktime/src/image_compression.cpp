// The Image Compression Manager's one-shot compression: the most bytes an
// image can take, and compressing a world's rectangle into a caller's buffer
// with its image description. The description is in the machine's byte order;
// for indexed depths the world's colour table follows its fixed fields in a
// movie file's byte order (colour table id 0), as a movie file carries it.
#include <cstring>
#include <vector>

#include "image_codecs.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

constexpr Fixed kResolution72 = 72 << 16;

bool RawTakesDepth(int depth) { return IsWorldDepth(depth); }

int64_t RawRowBytes(int32_t width, int depth) { return (int64_t{width} * depth + 7) / 8; }

int64_t RawMaxSize(int32_t width, int32_t height, int depth) { return RawRowBytes(width, depth) * height; }

// 'raw ': the rectangle's rows one after the other, unpadded, pixels as the
// Animation compressor's units have them (A R G B, R G B, x-R5-G5-B5, packed
// indices).
bool CompressRaw(const ImageToCompress& image, BoundedWriter& out) {
    const GWorldRecord& world = *image.world;
    for (int32_t y = image.rect.top; y < image.rect.bottom; ++y) {
        if (world.depth < 16) {
            int bits = 0, value = 0;
            for (int32_t x = image.rect.left; x < image.rect.right; ++x) {
                Rgb c = ReadPixel(world, x, y);
                value = (value << world.depth) | world.palette->Nearest(c);
                bits += world.depth;
                if (bits == 8) out.Put(static_cast<uint8_t>(value)), bits = 0, value = 0;
            }
            if (bits > 0) out.Put(static_cast<uint8_t>(value << (8 - bits)));
            continue;
        }
        for (int32_t x = image.rect.left; x < image.rect.right; ++x) {
            Rgb c = ReadPixel(world, x, y);
            if (world.depth == 32) out.Put(0xFF);
            if (world.depth == 16) {
                out.Put16(static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)));
            } else {
                out.Put(c.r), out.Put(c.g), out.Put(c.b);
            }
        }
    }
    return out.ok();
}

const CodecInfo kCodecs[] = {
    {kAnimationCodecType, "Animation", 1, 1, AnimationTakesDepth, AnimationMaxSize, CompressAnimation},
    {kRawCodecType, "None", 0, 0, RawTakesDepth, RawMaxSize, CompressRaw},
};

struct Request {
    GWorldRecord* world;
    const CodecInfo* codec;
    Rect rect;
    int32_t width, height;
};

// The checks both calls share: a live pixel map, a known compressor that
// takes the depth, and a rectangle that lies inside the world.
OSErr CheckRequest(PixMapHandle src, const Rect* srcRect, int depth, CodecType cType, bool needWorld, Request* out) {
    out->world = FindGWorldOfPixMap(src);
    if (needWorld && !out->world) return paramErr;
    if (src && !out->world) return paramErr;
    out->codec = FindCodec(cType);
    if (!out->codec) return noCodecErr;
    if (!out->codec->takesDepth(depth)) return cDepthErr;
    if (!srcRect) return paramErr;
    out->rect = *srcRect;
    out->width = int32_t{srcRect->right} - srcRect->left;
    out->height = int32_t{srcRect->bottom} - srcRect->top;
    if (out->width <= 0 || out->height <= 0) return paramErr;
    if (out->world) {
        const Rect& b = out->world->bounds;
        if (srcRect->left < b.left || srcRect->top < b.top || srcRect->right > b.right || srcRect->bottom > b.bottom)
            return paramErr;
    }
    return noErr;
}

std::vector<uint8_t> FileOrderColorTable(const Palette& palette) {
    std::vector<uint8_t> table(8 + 8 * static_cast<size_t>(palette.Count()), 0);
    BoundedWriter out(table.data(), static_cast<int64_t>(table.size()));
    out.Put32(0);       // seed
    out.Put16(0x8000);  // the values are the indices
    out.Put16(static_cast<uint16_t>(palette.Count() - 1));
    for (int i = 0; i < palette.Count(); ++i) {
        const Rgb& c = palette.Color(i);
        out.Put16(static_cast<uint16_t>(i));
        out.Put16(static_cast<uint16_t>(c.r * 0x101));
        out.Put16(static_cast<uint16_t>(c.g * 0x101));
        out.Put16(static_cast<uint16_t>(c.b * 0x101));
    }
    return table;
}

OSErr DescribeImage(const Request& request, CodecQ quality, int32_t dataSize, ImageDescriptionHandle desc) {
    auto handle = reinterpret_cast<Handle>(desc);
    const GWorldRecord& world = *request.world;
    std::vector<uint8_t> table = world.palette ? FileOrderColorTable(*world.palette) : std::vector<uint8_t>();
    auto size = static_cast<Size>(sizeof(ImageDescription) + table.size());
    if (OSErr err = ResizeHandle(handle, size)) return err;
    ImageDescription d{};
    d.idSize = size;
    d.cType = request.codec->type;
    d.version = request.codec->version;
    d.revisionLevel = request.codec->revision;
    d.vendor = static_cast<int32_t>(QT_FOUR_CHAR('k', 'i', 'v', 'o'));
    d.spatialQuality = quality;
    d.width = static_cast<int16_t>(request.width);
    d.height = static_cast<int16_t>(request.height);
    d.hRes = d.vRes = kResolution72;
    d.dataSize = dataSize;
    d.frameCount = 1;
    size_t nameLength = std::strlen(request.codec->name);
    d.name[0] = static_cast<unsigned char>(nameLength);
    std::memcpy(d.name + 1, request.codec->name, nameLength);
    d.depth = world.depth;
    d.clutID = world.palette ? 0 : -1;
    std::memcpy(*handle, &d, sizeof d);
    if (!table.empty()) std::memcpy(*handle + sizeof d, table.data(), table.size());
    return noErr;
}

OSErr Compress(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType, ImageDescriptionHandle desc,
               Ptr data) {
    GWorldRecord* world = FindGWorldOfPixMap(src);
    Request request;
    if (OSErr err = CheckRequest(src, srcRect, world ? world->depth : 0, cType, true, &request)) return err;
    if (!data || !IsLiveHandle(reinterpret_cast<Handle>(desc))) return paramErr;
    int64_t capacity = request.codec->maxSize(request.width, request.height, world->depth);
    // A buffer that is a handle's block bounds the writing as well.
    if (Size held = BlockSizeAt(data); held >= 0 && held < capacity) capacity = held;
    BoundedWriter out(reinterpret_cast<uint8_t*>(data), capacity);
    ImageToCompress image{world, request.rect, request.width, request.height, quality};
    if (!request.codec->compress(image, out)) return codecErr;
    return DescribeImage(request, quality, static_cast<int32_t>(out.Written()), desc);
}

}  // namespace

void BoundedWriter::PatchBig32(int64_t at, uint32_t v) {
    if (at < 0 || at + 4 > capacity_) return;
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

const CodecInfo* FindCodec(CodecType type) {
    for (const CodecInfo& codec : kCodecs)
        if (codec.type == type) return &codec;
    return nullptr;
}

const CodecInfo* CodecAt(int index) {
    return index >= 0 && index < static_cast<int>(sizeof kCodecs / sizeof kCodecs[0]) ? &kCodecs[index] : nullptr;
}

}  // namespace qts

using qts::ErrorFamily;

// The compressor component argument is not taken: each type has one compressor.
QT_API(OSErr)
GetMaxCompressionSize(PixMapHandle src, const Rect* srcRect, int16_t colorDepth, CodecQ quality, CodecType cType,
                      CompressorComponent codec, int32_t* size) {
    (void)quality;  // the worst case does not depend on it
    (void)codec;
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr}, [&]() -> OSErr {
        if (!size) return paramErr;
        *size = 0;
        qts::Request request;
        if (OSErr err = qts::CheckRequest(src, srcRect, colorDepth, cType, false, &request)) return err;
        int64_t most = request.codec->maxSize(request.width, request.height, colorDepth);
        if (most > INT32_MAX) return memFullErr;
        *size = static_cast<int32_t>(most);
        return noErr;
    });
}

QT_API(OSErr)
CompressImage(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType, ImageDescriptionHandle desc,
              Ptr data) {
    return qts::Operation(ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::Compress(src, srcRect, quality, cType, desc, data); });
}
