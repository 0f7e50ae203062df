// The image compressors this QuickTime has: each takes a rectangle of an
// offscreen world's pixels and writes one compressed image. A compressor
// names the depths it takes, the most bytes an image can need, and how many
// bytes a colour table adds to the image description.
#ifndef QTS_IMAGE_CODECS_H
#define QTS_IMAGE_CODECS_H

#include <stdint.h>

#include "gworlds.h"
#include "qt_api.h"

namespace qts {

// Bytes written into a caller's buffer that can hold `capacity`; no byte
// beyond it is ever written.
class BoundedWriter {
public:
    BoundedWriter(uint8_t* out, int64_t capacity) : out_(out), capacity_(capacity) {}
    bool Put(uint8_t byte) {
        if (at_ >= capacity_) return ok_ = false;
        out_[at_++] = byte;
        return true;
    }
    void Put16(uint16_t v) { Put(static_cast<uint8_t>(v >> 8)), Put(static_cast<uint8_t>(v)); }
    // Big-endian, in one step: all four bytes fit, or none is written.
    void Put32(uint32_t v) {
        if (capacity_ - at_ < 4) {
            ok_ = false;
            at_ = capacity_;
            return;
        }
        out_[at_] = static_cast<uint8_t>(v >> 24);
        out_[at_ + 1] = static_cast<uint8_t>(v >> 16);
        out_[at_ + 2] = static_cast<uint8_t>(v >> 8);
        out_[at_ + 3] = static_cast<uint8_t>(v);
        at_ += 4;
    }
    void PatchBig32(int64_t at, uint32_t v);
    int64_t Written() const { return at_; }
    bool ok() const { return ok_; }

private:
    uint8_t* out_;
    int64_t capacity_;
    int64_t at_ = 0;
    bool ok_ = true;
};

struct ImageToCompress {
    const GWorldRecord* world;
    Rect rect;  // inside the world
    int32_t width, height;
    CodecQ quality;
};

struct CodecInfo {
    CodecType type;
    const char* name;  // the compressor's name in image descriptions
    int16_t version, revision;
    bool (*takesDepth)(int depth);
    int64_t (*maxSize)(int32_t width, int32_t height, int depth);
    bool (*compress)(const ImageToCompress& image, BoundedWriter& out);
};

const CodecInfo* FindCodec(CodecType type);
const CodecInfo* CodecAt(int index);  // null past the last

bool AnimationTakesDepth(int depth);
int64_t AnimationMaxSize(int32_t width, int32_t height, int depth);
bool CompressAnimation(const ImageToCompress& image, BoundedWriter& out);

}  // namespace qts

#endif
