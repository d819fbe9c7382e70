// Test helpers for the watermark check: recordings with watermark blocks written bit by bit, WAV files
// around them, and a step-by-step transcription of the scan to hold the fast scanner against.
#pragma once

#include "analysis/WatermarkScanner.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvel::test {

using Bytes = std::vector<uint8_t>;

// CRC-16/XMODEM one bit at a time.
inline uint16_t bitwiseCrc16(const uint8_t* data, size_t size) {
    // MSB-first with polynomial 0x1021, initial value 0 and no final XOR. This is the XMODEM
    // variant the scan's CRC is compared to.
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Each byte is the low byte of one mt19937 output, so the same seed always gives the same audio.
inline Bytes noiseAudio(size_t bytes, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes audio(bytes);
    for (auto& b : audio)
        b = static_cast<uint8_t>(rng());
    return audio;
}

// A watermark bit is the lowest bit of a sample's first byte. The other seven bits and the rest of
// the sample are left as they were.
inline void setBit(Bytes& audio, uint32_t stride, size_t sample, unsigned bit) {
    uint8_t& b = audio[sample * stride];
    b = static_cast<uint8_t>((b & 0xFE) | (bit & 1));
}
inline unsigned getBit(const Bytes& audio, uint32_t stride, size_t sample) {
    return audio[sample * stride] & 1u;
}

// The defaults describe a block the scan accepts. badCrc makes markBlock store a CRC with one bit
// flipped.
struct BlockFields {
    uint32_t counter = 0;
    uint32_t time = 1700000000;
    uint16_t number = 1;
    std::array<char, 8> tag = {'K', 'V', 'R', '2', '_', '6', '6', '1'};
    bool badCrc = false;
};

// 24-bit audio uses 3072-byte blocks and everything else 2048. That is 1024 samples at strides 2
// and 3 and 2048 at stride 1, and every block has room for its 192 marked samples.
inline uint32_t blockBytes(uint32_t stride) {
    return stride == 3 ? 3072 : 2048;
}

// Writes one block, in descrambled form, at sample `first` of plain audio.
inline void markBlock(Bytes& plain, uint32_t stride, size_t first, const BlockFields& block) {
    // The payload's 21 bytes are the 168 bits written after the sync pattern: three fixed leading
    // bytes, the little-endian counter at 3, the time at 7, the tag at 11 and the number at 19.
    uint8_t payload[21] = {0xA5, 0x5A, 0x01};
    for (int i = 0; i < 4; ++i) {
        payload[3 + i] = static_cast<uint8_t>(block.counter >> (8 * i));
        payload[7 + i] = static_cast<uint8_t>(block.time >> (8 * i));
    }
    std::memcpy(payload + 11, block.tag.data(), 8);
    payload[19] = static_cast<uint8_t>(block.number);
    payload[20] = static_cast<uint8_t>(block.number >> 8);
    // The block takes 192 samples: the 8-bit pattern 0x7E least significant bit first, then the
    // payload bits least significant first, then 16 CRC bits.
    for (unsigned i = 0; i < 8; ++i)
        setBit(plain, stride, first + i, 0x7E >> i);
    for (unsigned i = 0; i < 168; ++i)
        setBit(plain, stride, first + 8 + i, payload[i / 8] >> (i % 8));
    // The CRC field is cleared before the CRC is taken over the block's raw bytes, including every
    // unmarked bit. The scan clears the same bits before checking.
    for (unsigned i = 0; i < 16; ++i)
        setBit(plain, stride, first + 176 + i, 0);
    uint16_t crc = bitwiseCrc16(plain.data() + first * stride, blockBytes(stride));
    if (block.badCrc)
        crc ^= 0x0100;
    for (unsigned i = 0; i < 16; ++i)
        setBit(plain, stride, first + 176 + i, crc >> i);
}

// Turns descrambled bits into the bits a recorder writes: each bit XOR the written bits 19 and 24
// samples before, the history starting as 0x12345678.
inline void scramble(Bytes& audio, uint32_t stride) {
    // reg holds the written bits, the newest in bit 0, so bits 18 and 23 are the outputs 19 and 24
    // samples back. Only whole samples are touched; a trailing partial sample keeps its bytes.
    uint32_t reg = 0x12345678;
    for (size_t s = 0; s < audio.size() / stride; ++s) {
        const unsigned out = getBit(audio, stride, s) ^ (reg >> 18 & 1) ^ (reg >> 23 & 1);
        setBit(audio, stride, s, out);
        reg = reg << 1 | out;
    }
}

// The default is 16-bit mono at 32000 bytes/s with the private chunk present.
struct WavShape {
    uint16_t bits = 16;
    uint32_t byteRate = 32000;
    bool privateChunk = true;
    uint8_t modeFlags = 0;
    uint32_t ringPosition = 0;
    std::optional<uint32_t> dataLength; // the "data" header's length; the audio size by default
};

// The fmt chunk is 16 bytes of mono PCM, whose sample rate is derived as byteRate / bytes per
// sample. Then comes an optional 32-byte private chunk, then the data header and audio.
inline Bytes wavBytes(const WavShape& shape, const Bytes& audio) {
    Bytes out;
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    u32(static_cast<uint32_t>(36 + audio.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(shape.byteRate / (shape.bits / 8));
    u32(shape.byteRate);
    u16(shape.bits / 8);
    u16(shape.bits);
    if (shape.privateChunk) {
        text("krv4");
        u32(32);
        const size_t body = out.size();
        u16(4);
        out.push_back(shape.modeFlags);
        // The private body holds a 16-bit 4, the mode flags, a fixed byte, a 32-bit 7, the time
        // and the ring position.
        out.push_back(0x22);
        u32(7);
        u32(1700000000);
        u32(shape.ringPosition);
        // The rest of the 32-byte private body is zero padding.
        out.resize(body + 32, 0);
    }
    text("data");
    // dataLength lets the header claim a size other than the audio actually written.
    u32(shape.dataLength.value_or(static_cast<uint32_t>(audio.size())));
    out.insert(out.end(), audio.begin(), audio.end());
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // Truncation lets a test rewrite the same path with a shorter file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Holds the closed runs the scan kept, at most 50, and the final byte count.
struct ReferenceScan {
    std::vector<WatermarkRun> runs; // closed runs
    uint32_t processed = 0;
};

// ScanWatermarks step by step: one block buffer, n bytes read per step, every sample descrambled once,
// the CRC checked before the tag. `data` is what the file holds after the "data" header.
inline ReferenceScan referenceScan(const Bytes& data, uint32_t stride, uint32_t dataSize) {
    // One block buffer is filled n bytes per step and descrambled once, and a valid block is
    // consumed whole. Otherwise the buffer slides to the next sync candidate and keeps the rest.
    // The scan stops when a read would pass dataSize or the data runs out.
    const uint32_t blockSize = blockBytes(stride);
    const uint32_t samples = blockSize / stride;
    ReferenceScan out;
    Bytes buffer(blockSize);
    // carried is the byte count kept from the previous buffer after a resync. reg is the
    // descrambler's history of received bits. processed counts bytes consumed before the current
    // step.
    uint32_t carried = 0, reg = 0x12345678, prevCounter = 0, processed = 0;
    size_t readAt = 0;
    bool inRun = false;
    WatermarkRun building;
    auto open = [&](const uint8_t* payload) {
        // Past 50 runs nothing is recorded, but inRun is still set, so chain breaks are tracked
        // the same way.
        if (out.runs.size() < 50) {
            building = {};
            building.begin = building.end = processed;
            std::memcpy(&building.time, payload + 7, 4);
            std::memcpy(building.tag.data(), payload + 11, 8);
            building.number = static_cast<uint16_t>(payload[19] | payload[20] << 8);
        }
        inRun = true;
    };
    auto close = [&] {
        if (out.runs.size() < 50) {
            building.end = processed;
            out.runs.push_back(building);
        }
    };
    auto bit = [&](uint32_t sample) { return buffer[sample * stride] & 1u; };
    auto syncAt = [&](uint32_t k) {
        for (uint32_t i = 0; i < 8; ++i)
            if (bit(k + i) != ((0x7Eu >> i) & 1))
                return false;
        return true;
    };
    for (;;) {
        const uint32_t n = blockSize - carried;
        // A read that would pass the claimed data size closes any open run at the bytes consumed
        // so far, and reports the whole data size as processed.
        if (uint64_t{processed} + n > dataSize) {
            if (inRun)
                close();
            processed = dataSize;
            break;
        }
        // If the data itself runs out first, the scan stops without closing, so an open run is
        // dropped and processed stays short.
        if (readAt + n > data.size())
            break;
        std::memcpy(buffer.data() + carried, data.data() + readAt, n);
        readAt += n;
        // Only the newly read bytes are descrambled, since carried bytes already were. The
        // received bit, not the descrambled one, is shifted in, which undoes scramble's feedback.
        for (uint32_t off = carried; off < blockSize; off += stride) {
            const unsigned r = buffer[off] & 1u;
            const unsigned t = (reg >> 18 & 1) ^ (reg >> 23 & 1);
            buffer[off] = static_cast<uint8_t>((buffer[off] & 0xFE) | (r ^ t));
            reg = reg << 1 | r;
        }
        bool valid = false;
        if (syncAt(0)) {
            uint16_t check = 0;
            // The CRC samples are saved because clearing them must be undone if the block is
            // rejected. Those samples may be searched again for a sync pattern after the slide.
            Bytes saved(buffer.begin() + 176 * stride, buffer.begin() + 192 * stride);
            for (uint32_t i = 0; i < 16; ++i) {
                check = static_cast<uint16_t>(check | bit(176 + i) << i);
                buffer[(176 + i) * stride] &= 0xFE;
            }
            // The CRC is checked before the tag, so a wrong tag only matters for blocks with a
            // good CRC.
            if (bitwiseCrc16(buffer.data(), blockSize) == check) {
                uint8_t payload[21] = {};
                for (uint32_t i = 0; i < 168; ++i)
                    payload[i / 8] = static_cast<uint8_t>(payload[i / 8] | bit(8 + i) << (i % 8));
                if (std::memcmp(payload + 11, "KVR2_661", 8) == 0) {
                    valid = true;
                    uint32_t counter;
                    std::memcpy(&counter, payload + 3, 4);
                    if (!inRun) {
                        open(payload);
                    } else if (counter != prevCounter + 1) {
                        close();
                        open(payload);
                    }
                    prevCounter = counter;
                    // A valid block consumes the whole buffer: n new bytes are counted and nothing
                    // is carried.
                    processed += n;
                    carried = 0;
                }
            }
            if (!valid) {
                if (inRun) {
                    close();
                    inRun = false;
                }
                std::copy(saved.begin(), saved.end(), buffer.begin() + 176 * stride);
            }
        }
        if (valid)
            continue;
        uint32_t k = 1;
        // k stops where the 8 sync samples would no longer fit. For stride 2 that is k = 1016,
        // which keeps (1024 - 1016) * 2 = 16 bytes and matches the 16-byte shortfall seen in the
        // scan tests.
        while (k * stride < blockSize - 8 * stride && !syncAt(k))
            ++k;
        carried = (samples - k) * stride;
        std::memmove(buffer.data(), buffer.data() + k * stride, carried);
        processed += n;
    }
    out.processed = processed;
    return out;
}

} // namespace korvel::test
