/*
 * Checks how WAV recording headers are read into a RecordingEntry and how the list's columns are
 * worded. Header tests write bytes built by the WavShape helpers to a temporary folder, then load
 * them through LoadRecordingInfo or read chunks directly with KorvelWavFile. They check which
 * names and layouts yield audio details and when an entry counts as unrollable. Column tests
 * mostly fill entries by hand and compare FormatColumn's texts for duration, size, mode, summary,
 * source and creation time, and the file-time conversion.
 */
#include "recordings/FileTime.h"
#include "recordings/KorvelWavFile.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingEntry.h"
#include "test_clock_zone.h"
#include "test_jobs_host.h"
#include "test_locale_scope.h"
#include "test_wav_files.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// The name is set before loading because the extension decides whether the header is read at all.
RecordingEntry loaded(const TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    writeBytes(folder / name, bytes);
    RecordingEntry entry;
    entry.name = name;
    LoadRecordingInfo(folder / name, entry);
    return entry;
}

} // namespace

// The format, private chunk and data length all reach the entry. Bytes per second and block align
// are derived from 2 channels of 24 bits: 6 bytes per frame, times 44100.
TEST(WavHeader, ReadsTheThreeChunksIntoTheEntry) {
    TempFolder folder;
    WavShape shape;
    shape.tag = 1;
    shape.channels = 2;
    shape.rate = 44100;
    shape.bits = 24;
    shape.modeFlags = 0x07;
    shape.sourceCode = 0x41;
    shape.ringPosition = 0x12345678;
    shape.dataLength = 480000;
    const RecordingEntry entry = loaded(folder, "a.wav", wavBytes(shape));
    ASSERT_TRUE(entry.hasAudioInfo());
    EXPECT_EQ(entry.format.formatTag, 1);
    EXPECT_EQ(entry.format.channels, 2);
    EXPECT_EQ(entry.format.sampleRate, 44100u);
    EXPECT_EQ(entry.format.bytesPerSecond, 44100u * 6);
    EXPECT_EQ(entry.format.blockAlign, 6);
    EXPECT_EQ(entry.format.bitsPerSample, 24);
    EXPECT_EQ(entry.privateInfo.modeFlags, 0x07);
    EXPECT_EQ(entry.privateInfo.sourceCode, 0x41);
    EXPECT_EQ(entry.privateInfo.reserved0[0], 0xEE);
    EXPECT_EQ(entry.privateInfo.ringPosition, 0x12345678u);
    EXPECT_EQ(entry.dataLength, 480000u);
}

// ReadChunk checks the id and that the chunk holds at least the bytes asked for. It copies those
// bytes and returns the chunk's length, then skips the rest so the next header can be read. Here 4
// of 20 bytes are read, so first[3] is 3.
TEST(WavHeader, ChunkReaderChecksIdsAndLengthsAndSkipsTheRest) {
    TempFolder folder;
    std::vector<uint8_t> bytes;
    appendChunkHeader(bytes, "abcd", 20);
    for (uint8_t i = 0; i < 20; ++i)
        bytes.push_back(i);
    appendChunkHeader(bytes, "next", 3);
    writeBytes(folder / "c", bytes);

    KorvelWavFile file(folder / "c");
    uint8_t first[4];
    EXPECT_EQ(file.ReadChunk("abcd", 4, first), 20u);
    EXPECT_EQ(first[3], 3);
    EXPECT_EQ(file.ReadChunk("next", 0, nullptr), 3u);

    KorvelWavFile wrongId(folder / "c");
    // Each failing call uses a fresh file object, since a failed read leaves its position unknown.
    EXPECT_THROW(wrongId.ReadChunk("abce", 0, nullptr), KorvelWavFile::Exception);
    KorvelWavFile tooShort(folder / "c");
    uint8_t big[21];
    EXPECT_THROW(tooShort.ReadChunk("abcd", 21, big), KorvelWavFile::Exception);
    EXPECT_THROW(KorvelWavFile(folder / "missing"), KorvelWavFile::Exception);
}

// Every one of these layouts leaves the entry with no audio details, a data length of 0 and empty
// mode, summary and source columns. The layouts cover extra chunks between the expected ones,
// short fmt or private bodies, empty or truncated files, a missing private chunk and a fmt length
// far past the end.
TEST(WavHeader, MalformedFilesGetNoAudioDetails) {
    TempFolder folder;
    auto with = [](auto change) {
        WavShape shape;
        shape.dataLength = 100;
        change(shape);
        return wavBytes(shape);
    };
    const std::string fact = std::string("fact") + std::string("\x04\0\0\0", 4) + "abcd";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"fact chunk before krv4", with([&](WavShape& s) { s.between1 = fact; })},
        {"LIST chunk before data", with([&](WavShape& s) { s.between2 = "LIST" + fact.substr(4); })},
        {"fmt body of 14 bytes", with([](WavShape& s) { s.fmtLength = 14; })},
        {"private body of 15 bytes", with([](WavShape& s) { s.privateLength = 15; })},
        {"empty file", {}},
        {"only RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    // A standard WAV file without the private chunk.
    std::vector<uint8_t> plain;
    appendChunkHeader(plain, "RIFF", 36);
    plain.insert(plain.end(), {'W', 'A', 'V', 'E'});
    appendChunkHeader(plain, "fmt ", 16);
    plain.resize(plain.size() + 16, 1);
    appendChunkHeader(plain, "data", 0);
    cases.push_back({"no private chunk", plain});
    // A header cut inside the data chunk header.
    auto cut = with([](WavShape&) {});
    cut.resize(cut.size() - 5);
    cases.push_back({"cut data header", cut});
    // A "fmt " length that points far beyond the end of the file.
    cases.push_back({"huge fmt length", with([](WavShape& s) { s.fmtLength = 16; })});
    // Byte 16 is the fmt chunk's length field, after "RIFF", its size, "WAVE" and "fmt ".
    putLe32(&cases.back().bytes[16], 0xFFFFFFF0u);

    for (const Case& c : cases) {
        const RecordingEntry entry = loaded(folder, "x.wav", c.bytes);
        EXPECT_FALSE(entry.hasAudioInfo()) << c.what;
        EXPECT_EQ(entry.dataLength, 0u) << c.what;
        for (int column = COLUMN_MODE; column <= COLUMN_SOURCE; ++column)
            EXPECT_EQ(FormatColumn(column, entry), "") << c.what;
    }
}

// fmt bodies of 18 and 20 bytes are accepted, and their extra bytes are skipped so the private
// chunk after them is still read.
TEST(WavHeader, LongerFmtBodiesAreAcceptedAndSkipped) {
    TempFolder folder;
    for (uint32_t length : {18u, 20u}) {
        WavShape shape;
        shape.fmtLength = length;
        shape.sourceCode = 0x22;
        const RecordingEntry entry = loaded(folder, "x.wav", wavBytes(shape));
        ASSERT_TRUE(entry.hasAudioInfo()) << length;
        EXPECT_EQ(entry.privateInfo.sourceCode, 0x22) << length;
    }
}

// Only names ending in .wav or .rng, in any letter case, are read. Longer extensions, a bare "wav"
// and other types get no details.
TEST(WavHeader, OnlyWavAndRngNamesAreReadIgnoringCase) {
    TempFolder folder;
    const auto bytes = wavBytes(WavShape{});
    for (const char* name : {"x.wav", "x.WAV", "y.Rng", "z.RNG"})
        EXPECT_TRUE(loaded(folder, name, bytes).hasAudioInfo()) << name;
    for (const char* name : {"x.wave", "x.wav.bak", "wav", "x.mp3"})
        EXPECT_FALSE(loaded(folder, name, bytes).hasAudioInfo()) << name;
}

// An entry is unrollable only with an .rng name in any case, mode flag 0x04 set (0x07 has it, 0x03
// lacks it) and a ring position of at least 2048. 2047 fails.
TEST(WavHeader, UnrollableNeedsRngNameLoopBitAndRingPositionFrom2048) {
    TempFolder folder;
    struct Case {
        const char* name;
        uint8_t mode;
        uint32_t position;
        bool unrollable;
    };
    for (const Case c : {Case{"a.rng", 0x04, 2048, true}, Case{"a.RNG", 0x07, 100000, true},
                         Case{"a.rng", 0x04, 2047, false}, Case{"a.rng", 0x03, 4096, false},
                         Case{"a.wav", 0x04, 4096, false}}) {
        WavShape shape;
        shape.modeFlags = c.mode;
        shape.ringPosition = c.position;
        EXPECT_EQ(loaded(folder, c.name, wavBytes(shape)).isUnrollable(), c.unrollable)
            << c.name << " mode " << int(c.mode) << " position " << c.position;
    }
}

// Duration is dataLength over channels × rate × bits / 8 whole seconds, shown as H:MM:SS with
// unbounded hours. For example, 480000 / 8000 is 0:01:00, 7999 bytes truncates to 0:00:00, and
// 3723 s is 1:02:03. Any zero factor gives the unknown form.
TEST(WavColumns, DurationFromDataLengthAndFormat) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t dataLength;
        const char* text;
    };
    for (const Case c :
         {Case{1, 8000, 8, 480000, "0:01:00"}, Case{1, 8000, 8, 8000u * 3600 * 100, "100:00:00"},
          Case{1, 8000, 8, 7999, "0:00:00"}, Case{2, 44100, 16, 44100u * 4 * 3723, "1:02:03"},
          Case{0, 8000, 8, 480000, "??:??:??"}, Case{1, 0, 8, 480000, "??:??:??"},
          Case{1, 8000, 0, 480000, "??:??:??"},
          // The 32-bit divisor wraps to zero: no duration rather than a division by zero.
          Case{2, 0x80000000u, 1, 480000, "??:??:??"}}) {
        RecordingEntry entry;
        entry.flags = ENTRY_HAS_AUDIO_INFO;
        entry.format.channels = c.channels;
        entry.format.sampleRate = c.rate;
        entry.format.bitsPerSample = c.bits;
        entry.dataLength = c.dataLength;
        entry.duration = recordingDuration(entry.format, entry.dataLength);
        EXPECT_EQ(FormatColumn(COLUMN_DURATION, entry), c.text)
            << c.channels << " " << c.rate << " " << c.bits;
    }
}

// With channels, rate and bits zeroed the entry still has audio details. Only the duration falls
// back to the unknown form, while mode, summary and source are still worded from the private chunk
// and format tag.
TEST(WavColumns, ZeroFormatFieldsStillShowModeSummaryAndSource) {
    TempFolder folder;
    WavShape shape;
    shape.channels = 0;
    shape.rate = 0;
    shape.bits = 0;
    shape.tag = 1;
    const RecordingEntry entry = loaded(folder, "z.wav", wavBytes(shape));
    EXPECT_EQ(FormatColumn(COLUMN_DURATION, entry), "??:??:??");
    EXPECT_EQ(FormatColumn(COLUMN_MODE, entry), "M");
    EXPECT_EQ(FormatColumn(COLUMN_SUMMARY, entry), "0 Hz, stereo, PCM 0 bits");
    EXPECT_EQ(FormatColumn(COLUMN_SOURCE, entry), "Left: Internal microphone; Rigth: No source");
}

// Size is shown in kilobytes rounded up, grouped by threes with spaces. 1025 bytes gives 2, and
// 1000001 × 1024 - 1023 is 1000000 KB plus one byte, giving 1 000 001. A folder shows its name but
// no size or audio columns.
TEST(WavColumns, SizeInKilobytesRoundedUpAndGrouped) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    for (const Case c :
         {Case{0, "0"}, Case{1, "1"}, Case{1024, "1"}, Case{1025, "2"}, Case{999 * 1024, "999"},
          Case{1000 * 1024, "1 000"}, Case{1023999ull * 1024, "1 023 999"},
          Case{1000000ull * 1024, "1 000 000"}, Case{1000001ull * 1024 - 1023, "1 000 001"}}) {
        RecordingEntry entry;
        entry.size = c.bytes;
        EXPECT_EQ(FormatColumn(COLUMN_SIZE, entry), c.text) << c.bytes;
    }
    RecordingEntry folder;
    folder.flags = ENTRY_IS_FOLDER;
    folder.size = 4096;
    folder.name = "2014";
    EXPECT_EQ(FormatColumn(COLUMN_NAME, folder), "2014");
    EXPECT_EQ(FormatColumn(COLUMN_SIZE, folder), "");
    for (int column = COLUMN_MODE; column <= COLUMN_SOURCE; ++column)
        EXPECT_EQ(FormatColumn(column, folder), "");
}

// The format tag picks the codec wording: 6 is A-Law, 7 is Mu-Law, and 1 and 3 are PCM with the
// bit depth. Mono entries get one source text, while stereo entries split the source code into
// left and right parts.
TEST(WavColumns, ModeSummaryAndSourceTexts) {
    struct Case {
        uint8_t mode;
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t bits;
        uint8_t source;
        const char* modeText;
        const char* summary;
        const char* sourceText;
    };
    for (const Case c : {
             Case{0x00, 6, 1, 8000, 8, 0x22, "M", "8000 Hz, mono, A-Law", "Internal microphone"},
             Case{0x03, 7, 2, 8000, 8, 0x41, "T-V", "8000 Hz, stereo, Mu-Law",
                  "Left: External microphone; Rigth: Line input"},
             Case{0x06, 1, 2, 44100, 24, 0x10, "M-V-L", "44100 Hz, stereo, PCM 24 bits",
                  "Left: No source; Rigth: External microphone"},
             Case{0xF8, 3, 1, 16000, 16, 0x0F, "M", "16000 Hz, mono, PCM 16 bits",
                  "External microphone, Internal microphone, Line input, Line input"},
         }) {
        RecordingEntry entry;
        entry.flags = ENTRY_HAS_AUDIO_INFO;
        entry.privateInfo.modeFlags = c.mode;
        entry.privateInfo.sourceCode = c.source;
        entry.format.formatTag = c.tag;
        entry.format.channels = c.channels;
        entry.format.sampleRate = c.rate;
        entry.format.bitsPerSample = c.bits;
        EXPECT_EQ(FormatColumn(COLUMN_MODE, entry), c.modeText);
        EXPECT_EQ(FormatColumn(COLUMN_SUMMARY, entry), c.summary);
        EXPECT_EQ(FormatColumn(COLUMN_SOURCE, entry), c.sourceText);
    }
}

// The created time is shown in the local zone set for the test, in a fixed month/day/year form
// that no locale changes, for files and folders alike.
TEST(WavColumns, CreatedIsTheLocalTimeInTheFixedEnglishForm) {
    TimeZoneScope tz("Europe/Berlin");
    RecordingEntry entry;
    entry.created = fileTimeFromUnix(1700000000, 0); // 2023-11-14 22:13:20 UTC
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "C.UTF-8"}) {
        LocaleScope scope(locale);
        entry.flags = 0;
        EXPECT_EQ(FormatColumn(COLUMN_CREATED, entry), "11/14/23 23:13:20") << locale;
        entry.flags = ENTRY_IS_FOLDER;
        EXPECT_EQ(FormatColumn(COLUMN_CREATED, entry), "11/14/23 23:13:20") << locale;
    }
    // File time for Unix second 0 is this fixed tick offset. A remainder under a second, 15 ticks
    // here, truncates back to 0.
    EXPECT_EQ(fileTimeFromUnix(0, 0), 116444736000000000ull);
    EXPECT_EQ(fileTimeToUnix(116444736000000000ull + 15), 0);
}
