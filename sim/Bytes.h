// Little-endian helpers for the recorder's wire and file formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvel::sim {

using Bytes = std::vector<uint8_t>;

// The low byte goes first, so 0x1234 appends 0x34 then 0x12; putU32 and putU64 use the same order.
inline void putU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putU64(Bytes& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Overwrites four bytes already in out, starting at index at, without growing the vector, so at +
// 4 must not exceed out.size().
inline void setU32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// value as its lowest `size` bytes, little-endian.
inline Bytes le(uint32_t value, size_t size) {
    // For example, le(0x1234, 3) gives 0x34, 0x12, 0x00; size should stay at 4 or below.
    Bytes out;
    for (size_t i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

inline uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to uint32_t before the shift, so a top byte of 0x80 or more never lands in
// an int's sign bit; p must point at four readable bytes.
inline uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace korvel::sim
