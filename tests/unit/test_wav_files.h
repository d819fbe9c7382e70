// Recording files built byte by byte for the tests.
#pragma once

#include "app/Bytes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korvel::test {

struct WavShape {
    uint16_t tag = 6;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    uint8_t modeFlags = 0;
    uint8_t sourceCode = 0x02;
    uint32_t ringPosition = 0;
    uint32_t fmtLength = 16;
    uint32_t privateLength = 32;
    uint32_t dataLength = 0;
    std::string between1; // a whole chunk put between "fmt " and "krv4"
    std::string between2; // a whole chunk put between "krv4" and "data"
    size_t audioBytes = 0;
};

inline void appendChunkHeader(std::vector<uint8_t>& out, const char* id, uint32_t length) {
    out.insert(out.end(), id, id + 4);
    uint8_t n[4];
    putLe32(n, length);
    out.insert(out.end(), n, n + 4);
}

inline std::vector<uint8_t> wavBytes(const WavShape& s) {
    std::vector<uint8_t> out;
    appendChunkHeader(out, "RIFF", 0);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    appendChunkHeader(out, "fmt ", s.fmtLength);
    std::vector<uint8_t> fmt(s.fmtLength, 0);
    if (s.fmtLength >= 16) {
        putLe16(&fmt[0], s.tag);
        putLe16(&fmt[2], s.channels);
        putLe32(&fmt[4], s.rate);
        putLe32(&fmt[8], s.rate * s.channels * s.bits / 8);
        putLe16(&fmt[12], static_cast<uint16_t>(s.channels * s.bits / 8));
        putLe16(&fmt[14], s.bits);
    }
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), s.between1.begin(), s.between1.end());
    appendChunkHeader(out, "krv4", s.privateLength);
    std::vector<uint8_t> body(s.privateLength, 0xEE);
    if (s.privateLength >= 16) {
        body[2] = s.modeFlags;
        body[3] = s.sourceCode;
        putLe32(&body[12], s.ringPosition);
    }
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), s.between2.begin(), s.between2.end());
    appendChunkHeader(out, "data", s.dataLength);
    out.resize(out.size() + s.audioBytes, 0x55);
    putLe32(&out[4], static_cast<uint32_t>(out.size() - 8));
    return out;
}

// A ring file of `size` bytes with a header of `headerLength` bytes: "WAVE" at 8, "krv4" at 40,
// ringPosition at 60, "data" at headerLength - 8; the audio bytes count up from the header on.
inline std::vector<uint8_t> ringBytes(uint32_t headerLength, uint32_t size, uint32_t ringPosition) {
    std::vector<uint8_t> out(size);
    for (uint32_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + i / 251);
    std::memcpy(&out[0], "RIFF", 4);
    putLe32(&out[4], size - 8);
    std::memcpy(&out[8], "WAVE", 4);
    std::memcpy(&out[12], "fmt ", 4);
    putLe32(&out[16], 20);
    putLe16(&out[20], 1);
    putLe16(&out[22], 1);
    putLe32(&out[24], 8000);
    putLe32(&out[28], 16000);
    putLe16(&out[32], 2);
    putLe16(&out[34], 16);
    std::memcpy(&out[40], "krv4", 4);
    putLe32(&out[44], headerLength - 56);
    out[50] = 0x04;
    out[51] = 0x02;
    putLe32(&out[60], ringPosition);
    // Keep "data" out of the other two candidate places.
    for (uint32_t candidate : {512u, 2048u, 4096u})
        if (candidate != headerLength && candidate - 8 + 4 <= size && candidate - 8 >= 64)
            out[candidate - 8] = 'x';
    std::memcpy(&out[headerLength - 8], "data", 4);
    putLe32(&out[headerLength - 4], size - headerLength);
    return out;
}

// The unrolled bytes of a ring: header with the ring position zeroed, then [P, S), then [H, P).
inline std::vector<uint8_t> expectedUnroll(const std::vector<uint8_t>& ring, uint32_t H, uint32_t P) {
    std::vector<uint8_t> out(ring.begin(), ring.begin() + H);
    putLe32(&out[60], 0);
    out.insert(out.end(), ring.begin() + P, ring.end());
    out.insert(out.end(), ring.begin() + H, ring.begin() + P);
    return out;
}

} // namespace korvel::test
