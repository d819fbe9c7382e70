/*
 * Writes the recorder watermark into plain audio, then scrambles it. markWatermarkBlock puts sync,
 * payload and CRC into the lowest bit of the first byte of consecutive samples in one block.
 * watermarkedAudio stamps every whole block with an advancing counter and time, then runs a single
 * WatermarkScrambler over the whole buffer. Marking must come before scrambling, because each CRC
 * is taken over the unscrambled block.
 */
#include "Watermark.h"

#include <array>

namespace korvel::sim {

namespace {

// The table is built once, on first use. Each entry is the CRC of one byte shifted through
// polynomial 0x1021, most significant bit first.
const std::array<uint16_t, 256>& crcTable() {
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned b = 0; b < 256; ++b) {
            uint16_t crc = static_cast<uint16_t>(b << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
            t[b] = crc;
        }
        return t;
    }();
    return table;
}

// Replaces only bit 0 of the first byte of the given sample, counted from byte `at`, so the rest
// of the sample is kept.
void setBit(Bytes& audio, size_t stride, size_t at, size_t sample, unsigned bit) {
    uint8_t& b = audio[at + sample * stride];
    b = static_cast<uint8_t>((b & 0xFE) | (bit & 1));
}

} // namespace

uint16_t crc16Xmodem(const uint8_t* data, size_t size) {
    const auto& table = crcTable();
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = static_cast<uint16_t>(crc << 8 ^ table[(crc >> 8 ^ data[i]) & 0xFF]);
    return crc;
}

size_t watermarkBlockBytes(uint16_t bitsPerSample) {
    return bitsPerSample == 24 ? 3072 : 2048;
}

void markWatermarkBlock(Bytes& audio, uint16_t bitsPerSample, size_t at, const WatermarkStamp& stamp) {
    const size_t stride = bitsPerSample / 8u;
    Bytes payload = {0x4B, 0x03, 0x00}; // bytes 0-2: layout version of the block, not read by the PC
    putU32(payload, stamp.counter);
    putU32(payload, stamp.time);
    putText(payload, "KVR2_661");
    putU16(payload, stamp.number);
    for (size_t i = 0; i < 8; ++i)
        setBit(audio, stride, at, i, 0x7E >> i);
    for (size_t i = 0; i < 8 * payload.size(); ++i)
        setBit(audio, stride, at, 8 + i, payload[i / 8] >> (i % 8));
    // The CRC field is zeroed first, so the checksum covers the whole block with that field as 0.
    // For 16-bit audio that is 2048 bytes, audio included.
    for (size_t i = 0; i < 16; ++i)
        setBit(audio, stride, at, 176 + i, 0);
    const uint16_t crc = crc16Xmodem(audio.data() + at, watermarkBlockBytes(bitsPerSample));
    for (size_t i = 0; i < 16; ++i)
        setBit(audio, stride, at, 176 + i, crc >> i);
}

void WatermarkScrambler::scramble(uint8_t* data, size_t size) {
    for (size_t at = 0; at + stride_ <= size; at += stride_) {
        // Each output bit is shifted in at bit 0, so bit 18 is the output from 19 samples back and
        // bit 23 the output from 24 back. The register carries over between calls.
        const unsigned bit = (data[at] ^ register_ >> 18 ^ register_ >> 23) & 1;
        data[at] = static_cast<uint8_t>((data[at] & 0xFE) | bit);
        register_ = register_ << 1 | bit;
    }
}

Bytes watermarkedAudio(Bytes audio, uint16_t bitsPerSample, uint32_t byteRate, WatermarkStamp stamp) {
    const size_t block = watermarkBlockBytes(bitsPerSample);
    const uint32_t start = stamp.time;
    for (size_t at = 0; at + block <= audio.size(); at += block, ++stamp.counter) {
        // Time counts whole seconds from the start. At 192000 bytes per second, the block at byte
        // 192512 gets start + 1. A byteRate of 0 keeps every block at start.
        stamp.time = start + static_cast<uint32_t>(byteRate ? at / byteRate : 0);
        markWatermarkBlock(audio, bitsPerSample, at, stamp);
    }
    WatermarkScrambler(bitsPerSample).scramble(audio.data(), audio.size());
    return audio;
}

} // namespace korvel::sim
