// Big-endian fields, as QuickTime's atoms store them on disk and in
// containers.
#ifndef QTS_BYTE_ORDER_H
#define QTS_BYTE_ORDER_H

#include <stdint.h>

namespace qts {

inline uint32_t ReadBig32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint16_t ReadBig16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint64_t ReadBig64(const uint8_t* p) { return (uint64_t{ReadBig32(p)} << 32) | ReadBig32(p + 4); }
inline void WriteBig32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline void WriteBig16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

}  // namespace qts

#endif
