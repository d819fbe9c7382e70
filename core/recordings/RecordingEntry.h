// One row of the recordings list: what the directory says about a file or folder, and the audio
// details read later from the recording's header.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// The first 16 bytes of the "fmt " chunk: the standard WAVE format fields.
struct FormatBlock {
    uint16_t formatTag = 0; // 6 A-Law, 7 Mu-Law, anything else PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    static FormatBlock fromBytes(const uint8_t* bytes);
};

// The first 16 bytes of the recorder's private "krv4" chunk.
struct PrivateBlock {
    uint8_t reserved0[2] = {}; // not interpreted
    uint8_t modeFlags = 0;
    uint8_t sourceCode = 0;
    uint8_t reserved4[8] = {}; // not interpreted
    uint32_t ringPosition = 0; // where the oldest audio of a loop recording begins

    static PrivateBlock fromBytes(const uint8_t* bytes);
};

inline constexpr uint16_t WAV_FORMAT_ALAW = 6;
inline constexpr uint16_t WAV_FORMAT_MULAW = 7;

// PrivateBlock::modeFlags bits.
inline constexpr uint8_t MODE_TIMER = 0x01;
inline constexpr uint8_t MODE_VOICE_ACTIVATED = 0x02;
inline constexpr uint8_t MODE_LOOP = 0x04;

// RecordingEntry::flags bits.
inline constexpr uint8_t ENTRY_IS_FOLDER = 0x01;
inline constexpr uint8_t ENTRY_HAS_AUDIO_INFO = 0x02;
inline constexpr uint8_t ENTRY_UNROLLABLE = 0x04;
inline constexpr uint8_t ENTRY_INFO_DONE = 0x80;

// RecordingEntry::duration when it cannot be computed.
inline constexpr uint32_t UNKNOWN_DURATION = 0xFFFFFFFF;

// A ring file is unrollable only from this ring position on.
inline constexpr uint32_t MIN_UNROLL_RING_POSITION = 0x800;

struct RecordingEntry {
    FormatBlock format;
    PrivateBlock privateInfo;
    uint32_t dataLength = 0;
    uint8_t flags = 0;
    uint32_t duration = 0;
    std::string name;
    uint64_t created = 0; // file time: UTC in 100 ns units since 1601
    uint64_t size = 0;

    bool isFolder() const { return (flags & ENTRY_IS_FOLDER) != 0; }
    bool hasAudioInfo() const { return (flags & ENTRY_HAS_AUDIO_INFO) != 0; }
    bool isUnrollable() const { return (flags & ENTRY_UNROLLABLE) != 0; }
};

// True when the name ends in ".wav" or ".rng" (any case): the files whose headers are read.
bool isRecordingName(const std::string& name);

// Fills the audio details of one row from the file at path. Never throws: a file whose header
// cannot be read keeps the row without audio details.
void LoadRecordingInfo(const std::string& path, RecordingEntry& entry);

// Whole seconds of audio in dataLength bytes, or UNKNOWN_DURATION.
uint32_t recordingDuration(const FormatBlock& format, uint32_t dataLength);

} // namespace korvel
