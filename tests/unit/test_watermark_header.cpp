// Which files the watermark check accepts, and where it finds their audio.
#include "test_watermark_support.h"

#include "analysis/WatermarkScan.h"
#include "app/Errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

class WatermarkHeaderTest : public ::testing::Test {
protected:
    fs::path path;

    void SetUp() override {
        // The process id keeps parallel test runs from sharing the file.
        path = fs::temp_directory_path() / ("korvel-wmh-" + std::to_string(::getpid()) + ".wav");
    }
    void TearDown() override { fs::remove(path); }

    // The message of the exception creation throws, or nothing when it accepts the file.
    std::optional<std::string> refusal(const Bytes& file) {
        // Constructing the scan alone reads and checks the header, and any Exception it throws
        // becomes its message.
        writeBytes(path, file);
        try {
            WatermarkScan scan(path.string());
            return std::nullopt;
        } catch (const Exception& e) {
            return e.message();
        }
    }
};

// Stores v little-endian in b[at] to b[at+3]; the caller must have sized b to hold them.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A RIFF chunk: a four-character id, a 32-bit little-endian length, then the body, with no pad
// byte after an odd body. An explicit length lets a header claim a size that differs from the body
// that follows.
Bytes chunk(const char* id, const Bytes& body, std::optional<uint32_t> length = std::nullopt) {
    Bytes out(id, id + 4);
    out.resize(8);
    put32(out, 4, length.value_or(static_cast<uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A 16-byte private body with the mode flags at byte 2 and a 32-bit ring position at byte 12; the
// rest is zero.
Bytes privateBody(uint8_t modeFlags, uint32_t ringPosition) {
    Bytes body(16, 0);
    body[2] = modeFlags;
    put32(body, 12, ringPosition);
    return body;
}

// "RIFF", "WAVE", a "fmt " chunk of the given length and bits, then the given chunks.
Bytes riff(uint16_t bits, uint32_t byteRate, const std::vector<Bytes>& chunks, uint32_t formatLength = 16) {
    // Built at least 16 bytes long and then resized to formatLength, so 14 cuts off the bits field
    // and 18 adds two zero bytes. The audio format and channel count are 1, the byte rate and bits
    // are set, and the sample rate and block align stay zero.
    Bytes format(std::max<uint32_t>(formatLength, 16), 0);
    format[0] = 1;
    format[2] = 1;
    put32(format, 8, byteRate);
    format[14] = static_cast<uint8_t>(bits);
    format.resize(formatLength);
    // The RIFF size field stays zero, and the good file is still accepted with it.
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const Bytes fmt = chunk("fmt ", format);
    out.insert(out.end(), fmt.begin(), fmt.end());
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// 4096 bytes of silence, enough audio for every file meant to be accepted.
const Bytes AUDIO(4096, 0);

} // namespace

TEST_F(WatermarkHeaderTest, OnlyWavFilesWithEnoughAudioAreChecked) {
    const Bytes good = riff(16, 32000, {chunk("data", AUDIO)});
    EXPECT_EQ(refusal(good), std::nullopt);

    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes notWave = good;
    notWave[8] = 'X';
    // A 14-byte format body lacks the bits-per-sample field at bytes 14 and 15.
    Bytes shortFormat = riff(16, 32000, {chunk("data", AUDIO)}, 14);
    const struct {
        const char* what;
        Bytes file;
    } refused[] = {
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"format body shorter than 16", shortFormat},
        {"12 bits per sample", riff(12, 32000, {chunk("data", AUDIO)})},
        {"32 bits per sample", riff(32, 32000, {chunk("data", AUDIO)})},
        {"byte rate 0", riff(16, 0, {chunk("data", AUDIO)})},
        {"no data chunk", riff(16, 32000, {chunk("LIST", Bytes(10, 0))})},
        {"a zero-length chunk before data", riff(16, 32000, {chunk("fact", {}), chunk("data", AUDIO)})},
        {"less audio than one block", riff(16, 32000, {chunk("data", Bytes(2047, 0))})},
        {"a 24-bit file with less than 3072 bytes", riff(24, 48000, {chunk("data", Bytes(3071, 0))})},
        {"only 19 bytes", Bytes(good.begin(), good.begin() + 19)},
        {"a format body cut short", Bytes(good.begin(), good.begin() + 30)},
        {"an empty file", {}},
    };
    // Every refusal has the same message, whatever its cause.
    for (const auto& r : refused)
        EXPECT_EQ(refusal(r.file), std::optional<std::string>("Watermarks not found")) << r.what;
}

TEST_F(WatermarkHeaderTest, TheChunkWalkSkipsWhatComesBeforeTheData) {
    // A long format body, a LIST chunk of odd length (no pad byte), the private chunk after it.
    writeBytes(path, riff(8, 8000,
                          {chunk("LIST", Bytes(7, 'x')), chunk("krv4", privateBody(0x05, 123456)),
                           chunk("data", AUDIO)},
                          18));
    WatermarkScan scan(path.string());
    // 8-bit audio gives a stride of 1 and blocks of 2048 bytes.
    EXPECT_EQ(scan.layout().stride, 1u);
    EXPECT_EQ(scan.layout().blockSize, 2048u);
    EXPECT_EQ(scan.layout().byteRate, 8000u);
    EXPECT_EQ(scan.layout().dataSize, AUDIO.size());
    // 12 for RIFF and WAVE, 8 + 18 for the long format chunk, 8 + 7 for LIST with no pad byte, 8 +
    // 16 for the private chunk, and 8 for the data header: 85 in all.
    EXPECT_EQ(scan.layout().dataOffset, 12u + 8 + 18 + 8 + 7 + 8 + 16 + 8);
    // With mode flags 0x05, the ring position becomes the loop start.
    EXPECT_EQ(scan.layout().loopStart, 123456);
}

TEST_F(WatermarkHeaderTest, LoopStartComesOnlyFromALoopRecordingsPrivateChunk) {
    const struct {
        Bytes privateChunk;
        int32_t loopStart;
    } cases[] = {
        {chunk("krv4", privateBody(0x04, 0)), 0},
        {chunk("krv4", privateBody(0x03, 5000)), -1},
        {chunk("krv4", privateBody(0x04, 0xFFFFFFF0)), -16},
    };
    for (const auto& c : cases) {
        writeBytes(path, riff(16, 32000, {c.privateChunk, chunk("data", AUDIO)}));
        WatermarkScan scan(path.string());
        EXPECT_EQ(scan.layout().loopStart, c.loopStart);
    }
}

TEST_F(WatermarkHeaderTest, HostileLengthsEndTheWalkWithoutData) {
    // A chunk that claims 4 GiB lies beyond the end of the file; so does a format body of 4 GiB.
    EXPECT_EQ(refusal(riff(16, 32000, {chunk("LIST", Bytes(4, 0), 0xFFFFFFFF), chunk("data", AUDIO)})),
              "Watermarks not found");
    EXPECT_EQ(refusal(riff(16, 32000, {chunk("data", AUDIO)}, 16) /* control */), std::nullopt);
    Bytes hugeFormat = riff(16, 32000, {chunk("data", AUDIO)});
    // Offset 16 is the length field of the fmt chunk: 12 bytes of RIFF header, then its 4-byte id.
    put32(hugeFormat, 16, 0xFFFFFFFF);
    EXPECT_EQ(refusal(hugeFormat), "Watermarks not found");
    // Thousands of tiny chunks before the data are walked, not refused.
    std::vector<Bytes> chunks(20000, chunk("junk", Bytes(1, 0)));
    chunks.push_back(chunk("data", AUDIO));
    EXPECT_EQ(refusal(riff(16, 32000, chunks)), std::nullopt);
}

TEST_F(WatermarkHeaderTest, AFileThatCannotBeOpenedIsAFileError) {
    try {
        WatermarkScan scan((path.string() + ".missing"));
        FAIL() << "opened a missing file";
    } catch (const FileException& e) {
        // A missing file throws a FileException for the open, carrying the path as given, rather
        // than the "Watermarks not found" refusal.
        EXPECT_EQ(e.operation(), FileException::Open);
        EXPECT_EQ(e.path(), path.string() + ".missing");
    }
}
