/*
 * Builds the demo volume's recordings byte by byte. Each WAV file is a RIFF header with "fmt ",
 * private "krv4" and "data" chunks, followed by synthetic audio. The audio is a tone plus
 * pseudo-random hiss, stored as 16-bit PCM, A-law or mu-law according to the format tag. It can be
 * passed through watermarkedAudio with a stamp built from the recording's number and start time.
 * writeDemoContent writes four WAV recordings five hours apart, then one loop recording laid into
 * a ring that starts mid-buffer, and returns number, start, length and CRC-16 values for each.
 */
#include "DemoContent.h"

#include "Watermark.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace korvel::sim {

namespace {

constexpr double PI = 3.14159265358979323846;

// id must point at four characters; exactly four are written, with no terminator, followed by the
// little-endian length.
void putChunkHeader(Bytes& out, const char* id, uint32_t length) {
    putText(out, std::string_view(id, 4));
    putU32(out, length);
}

void putFormatBody(Bytes& out, const WavFormat& f, uint32_t size) {
    // align is the number of bytes per frame: for 2 channels of 8 bits it is 2, which gives a byte
    // rate of 16000 at 8000 Hz.
    const uint16_t align = static_cast<uint16_t>(f.channels * f.bits / 8);
    putU16(out, f.tag);
    putU16(out, f.channels);
    putU32(out, f.rate);
    putU32(out, f.rate * align);
    putU16(out, align);
    putU16(out, f.bits);
    // The 16 standard bytes are always written; a body of 18 or more also gets the extension-size
    // field, so fmtBody 20 writes an extension size of 2.
    if (size >= 18)
        putU16(out, static_cast<uint16_t>(size - 18)); // size of the extension
    // Pads with size - 18 zero bytes when size exceeds 18 and with none otherwise, so the body
    // comes out size bytes long for 16, or for 18 and above.
    out.resize(out.size() + (size - std::min<uint32_t>(size, 18)), 0);
}

void putPrivateBody(Bytes& out, const PrivateInfo& info, uint32_t size) {
    const size_t begin = out.size();
    putU16(out, 4); // layout version of the private chunk
    out.push_back(info.modeFlags);
    out.push_back(info.sourceCode);
    putU32(out, info.recordNumber);
    putU32(out, info.startTime);
    putU32(out, info.ringPosition);
    putU16(out, info.serial);
    // The fields take 18 bytes, and resize pads them with zeros up to size (14 bytes for the
    // default 32); a size under 18 would cut the fields short.
    out.resize(begin + size, 0);
}

// G.711 companding of one 16-bit sample.
uint8_t segmentOf(int value, const int* ends) {
    // Returns the index of the first end the value does not exceed, or 8 when it exceeds all of
    // them; both encoders treat 8 as clipping.
    uint8_t seg = 0;
    while (seg < 8 && value > ends[seg])
        ++seg;
    return seg;
}

uint8_t toALaw(int16_t sample) {
    static constexpr int ENDS[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    // A-law works on the top 13 bits. A negative sample is folded to a magnitude with -value - 1,
    // and its sign is kept in the XOR mask instead.
    int value = sample >> 3;
    uint8_t mask = 0xD5;
    if (value < 0) {
        mask = 0x55;
        value = -value - 1;
    }
    // For sample 1000, value 125 passes 0x1F and 0x3F and stops at 0x7F, so seg is 2. The low
    // nibble is (125 >> 2) & 0x0F = 15, code is 0x2F, and the result is 0x2F ^ 0xD5 = 0xFA.
    const uint8_t seg = segmentOf(value, ENDS);
    if (seg >= 8)
        return static_cast<uint8_t>(0x7F ^ mask);
    uint8_t code = static_cast<uint8_t>(seg << 4);
    code |= static_cast<uint8_t>((seg < 2 ? value >> 1 : value >> seg) & 0x0F);
    return static_cast<uint8_t>(code ^ mask);
}

uint8_t toMuLaw(int16_t sample) {
    static constexpr int ENDS[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
    // Mu-law works on 14 bits. The magnitude is capped at 8159 and biased by 33 before the segment
    // search, so the largest value, 8192, is above 0x1FFF and takes the clipping path.
    int value = sample >> 2;
    uint8_t mask = 0xFF;
    if (value < 0) {
        value = -value;
        mask = 0x7F;
    }
    value = std::min(value, 8159) + (0x84 >> 2);
    const uint8_t seg = segmentOf(value, ENDS);
    if (seg >= 8)
        return static_cast<uint8_t>(0x7F ^ mask);
    // For sample 1000, 250 + 33 = 283 lands in segment 3 (above 0xFF, not above 0x1FF). The nibble
    // is (283 >> 4) & 0x0F = 1, code is 0x31, and 0x31 ^ 0xFF gives 0xCE.
    const uint8_t code = static_cast<uint8_t>((seg << 4) | ((value >> (seg + 1)) & 0x0F));
    return static_cast<uint8_t>(code ^ mask);
}

// Tags 6 and 7 give one companded byte per sample, and any other tag gives two little-endian
// bytes; bits is never read, so a format's bits must match its tag for byteRateOf to be right.
void putSample(Bytes& out, uint16_t tag, int16_t sample) {
    if (tag == 6)
        out.push_back(toALaw(sample));
    else if (tag == 7)
        out.push_back(toMuLaw(sample));
    else
        putU16(out, static_cast<uint16_t>(sample));
}

// A quiet tone (left) and a fifth above it (right), with a little noise, as recorded audio.
Bytes toneAudio(const WavFormat& f, double seconds, double hz) {
    Bytes out;
    // frames is truncated: 3.0 s at 8000 Hz gives 24000 frames, each holding one interleaved
    // sample per channel.
    const auto frames = static_cast<uint32_t>(seconds * f.rate);
    // The fixed seed makes every call give identical audio for the same format, length and pitch.
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint16_t c = 0; c < f.channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            const double t = static_cast<double>(i) / f.rate;
            // Amplitude is 1800; channel 0 plays at hz and every other channel at 1.5 times hz.
            const double tone = 1800.0 * std::sin(2 * PI * hz * (c ? 1.5 : 1.0) * t);
            // Takes bits 16 to 23 of the linear congruential state and centres them, which gives
            // hiss from -128 to 127.
            const double hiss = static_cast<double>(static_cast<int>((noise >> 16) & 0xFF) - 128);
            putSample(out, f.tag, static_cast<int16_t>(tone + hiss));
        }
    }
    return out;
}

// Bytes per second of stored audio: 8000 Hz mono 8-bit gives 8000, and 16000 Hz mono 16-bit gives
// 32000.
uint32_t byteRateOf(const WavFormat& f) {
    return f.rate * f.channels * (f.bits / 8u);
}

WatermarkStamp stampOf(const PrivateInfo& info) {
    // Packs the record number shifted into the upper 16 bits, the start time, and the low 16 bits
    // of the record number.
    return {info.recordNumber << 16, info.startTime, static_cast<uint16_t>(info.recordNumber)};
}

// A recording that was cut and pasted after the recorder wrote it: its own first blocks, then a
// stretch of audio from elsewhere, then the end of a recording made an hour later.
Bytes splicedAudio(const Bytes& audio, const WavFormat& f, const PrivateInfo& info) {
    const uint32_t rate = byteRateOf(f);
    const Bytes own = watermarkedAudio(audio, f.bits, rate, stampOf(info));
    PrivateInfo laterInfo = info;
    // The later recording differs only by number (+40) and start (+1 hour), so its stamp differs
    // from the first recording's.
    laterInfo.recordNumber += 40;
    laterInfo.startTime += 3600;
    // It has the same length in seconds as the original, at 660 Hz, so its tail can fill the rest
    // of the file.
    const Bytes later = watermarkedAudio(toneAudio(f, static_cast<double>(audio.size()) / rate, 660), f.bits,
                                         rate, stampOf(laterInfo));
    // Half a second of unmarked 300 Hz audio.
    const Bytes foreign = toneAudio(f, 0.5, 300);

    // keep is four watermark blocks; min stops it from running past a short recording.
    const size_t keep = 4 * watermarkBlockBytes(f.bits);
    Bytes out(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(std::min(keep, own.size())));
    out.insert(out.end(), foreign.begin(), foreign.end());
    // tail is whatever the original length leaves after the kept part and the foreign stretch, and
    // it is filled from the last bytes of later.
    const size_t tail = audio.size() > out.size() ? audio.size() - out.size() : 0;
    out.insert(out.end(), later.end() - static_cast<std::ptrdiff_t>(std::min(tail, later.size())),
               later.end());
    // Forces the original length: zero-pads when later was shorter than tail, and truncates when
    // keep plus the foreign part already exceeds it.
    out.resize(audio.size(), 0);
    return out;
}

void writeFile(const fs::path& path, const Bytes& header, const Bytes& audio) {
    // trunc replaces an existing file. The stream state is checked once after both writes, so
    // either write failing raises a single runtime_error naming the path.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    file.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

Bytes wavHeader(const WavFormat& format, const PrivateInfo& info, uint32_t dataLength, uint32_t fmtBody,
                uint32_t privateBody) {
    Bytes out;
    // The RIFF length counts everything after its own 8 bytes: "WAVE", then each chunk's 8-byte
    // header and body. With the defaults (16, 32) the whole header is 84 bytes and the RIFF length
    // is 76 + dataLength.
    putChunkHeader(out, "RIFF", 4 + 8 + fmtBody + 8 + privateBody + 8 + dataLength);
    putText(out, "WAVE");
    putChunkHeader(out, "fmt ", fmtBody);
    putFormatBody(out, format, fmtBody);
    putChunkHeader(out, "krv4", privateBody);
    putPrivateBody(out, info, privateBody);
    // Only the data chunk's header is written here; the caller appends the dataLength bytes of
    // audio after it.
    putChunkHeader(out, "data", dataLength);
    return out;
}

// For headerLength 2048 the krv4 body is 1992 bytes, which puts the data header at 2040 and the
// audio at 2048.
Bytes ringHeader(const WavFormat& format, const PrivateInfo& info, uint32_t headerLength,
                 uint32_t dataLength) {
    // 12 (RIFF, WAVE) + 8 + 20 (fmt) + 8 (krv4 header) = 48, and the "data" header takes the last 8 bytes.
    return wavHeader(format, info, dataLength, 20, headerLength - 56);
}

// CRC-16 with polynomial 0x1021, start value 0xFFFF, most significant bit first and no final XOR;
// an empty range returns 0xFFFF.
uint16_t crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::vector<DemoRecording> writeDemoContent(const fs::path& volume, uint32_t now, uint16_t serial,
                                            bool watermarks) {
    struct Plan {
        const char* path;
        WavFormat format;
        double seconds;
        double hz;
        uint8_t mode;
        uint8_t source;
    };
    // Each plan gives a path under the volume, the format as tag, channels, rate and bits, the
    // length in seconds, the tone pitch, mode flags and a source code. The first plan is 8-bit
    // A-law, the third 8-bit mu-law stereo, and the others 16-bit PCM.
    const Plan plans[] = {
        {"records/REC00001.WAV", {6, 1, 8000, 8}, 3.0, 440, 0x00, 0x02},
        {"records/REC00002.WAV", {1, 1, 16000, 16}, 1.0, 523.25, 0x01, 0x01},
        {"records/REC00003.WAV", {7, 2, 8000, 8}, 2.0, 392, 0x02, 0x21},
        {"records/2026-12/REC00004.WAV", {1, 1, 11025, 16}, 1.0, 330, 0x00, 0x22},
    };
    // Creates both folders before any write; create_directories does nothing when they already
    // exist and throws when it cannot create them.
    fs::create_directories(volume / "records" / "2026-12");

    std::vector<DemoRecording> made;
    // Starts three days (259200 s) before now and steps 5 hours per recording, so now must be at
    // least 259200 for the unsigned times to stay below it.
    uint32_t start = now - 3 * 86400;
    uint32_t number = 1;
    for (const Plan& plan : plans) {
        PrivateInfo info{plan.mode, plan.source, number, start, 0, serial};
        Bytes audio = toneAudio(plan.format, plan.seconds, plan.hz);
        // Only recording 1 gets the splice; each of the others is watermarked whole.
        if (watermarks && number == 1)
            audio = splicedAudio(audio, plan.format, info);
        else if (watermarks)
            audio =
                watermarkedAudio(std::move(audio), plan.format.bits, byteRateOf(plan.format), stampOf(info));
        // Uses the default 16-byte fmt and 32-byte krv4 bodies, so each WAV header is 84 bytes.
        const Bytes header = wavHeader(plan.format, info, static_cast<uint32_t>(audio.size()));
        writeFile(volume / plan.path, header, audio);
        // seconds is truncated to whole seconds, and both CRCs cover exactly the bytes written to
        // the file.
        made.push_back({number, start, static_cast<uint32_t>(plan.seconds), crc16(audio.data(), audio.size()),
                        crc16(header.data(), header.size())});
        start += 5 * 3600;
        ++number;
    }

    // The loop recording: a rising sweep whose oldest part starts in the middle of the ring, so the
    // file only plays in order once it is unrolled.
    const WavFormat format{1, 1, 8000, 16};
    const uint32_t headerLength = 2048;
    const uint32_t frames = 16000;
    const uint32_t oldest = 6000; // frame slot where the oldest audio lies
    // Two bytes per 16-bit mono frame, so 32000 bytes hold 2 seconds at 8000 Hz.
    Bytes area(frames * 2, 0);
    double phase = 0;
    for (uint32_t k = 0; k < frames; ++k) {
        // Pitch rises linearly from 300 Hz toward 1200 Hz; phase is accumulated so the changing
        // frequency never jumps.
        const double hz = 300.0 + 900.0 * k / frames;
        phase += 2 * PI * hz / format.rate;
        const auto sample = static_cast<int16_t>(1500.0 * std::sin(phase));
        // Frame k goes to slot (6000 + k) % 16000, so frames 0 to 9999 fill slots 6000 to 15999
        // and frames 10000 to 15999 wrap into slots 0 to 5999.
        const uint32_t slot = (oldest + k) % frames;
        // The sample is stored low byte first, matching putU16.
        area[slot * 2] = static_cast<uint8_t>(sample);
        area[slot * 2 + 1] = static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8);
    }
    // ringPosition is the file offset of the oldest sample, 2048 + 6000 * 2 = 14048, and mode 0x04
    // sets the loop bit.
    PrivateInfo info{0x04, 0x02, number, start, headerLength + oldest * 2, serial};
    if (watermarks) {
        // The recorder marks the audio as it records it, oldest first, then lays it into the ring.
        Bytes ordered(area.size());
        // Gathers the ring into time order so that watermarkedAudio sees one continuous recording.
        for (uint32_t k = 0; k < frames; ++k)
            std::copy_n(area.begin() + ((oldest + k) % frames) * 2, 2, ordered.begin() + k * 2);
        ordered = watermarkedAudio(std::move(ordered), format.bits, byteRateOf(format), stampOf(info));
        // Scatters the marked frames back into the same slots the unmarked samples occupied.
        for (uint32_t k = 0; k < frames; ++k)
            std::copy_n(ordered.begin() + k * 2, 2, area.begin() + ((oldest + k) % frames) * 2);
    }
    const Bytes header = ringHeader(format, info, headerLength, static_cast<uint32_t>(area.size()));
    writeFile(volume / "records/LOOP0001.RNG", header, area);
    // After the loop number is 5, and the length is 16000 / 8000 = 2 seconds.
    made.push_back({number, start, frames / format.rate, crc16(area.data(), area.size()),
                    crc16(header.data(), header.size())});
    return made;
}

} // namespace korvel::sim
