// The watermark scan over real files and in memory, against hand-made recordings and against a
// step-by-step transcription of the scan.
#include "test_watermark_support.h"

#include "analysis/WatermarkCrc.h"
#include "analysis/WatermarkScan.h"
#include "app/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// Descrambled silence: no sync pattern anywhere but where a block is written.
Bytes quietAudio(size_t bytes) {
    return Bytes(bytes, 0);
}

// count blocks back to back from sample `first`, counters from `counter` on.
void markChain(Bytes& plain, uint32_t stride, size_t first, int count, uint32_t counter,
               uint16_t number = 1) {
    // Samples per block is the block's bytes over the stride, for example 2048 / 2 = 1024 for
    // 16-bit audio. Blocks therefore sit 1024 samples apart back to back, and their counters rise
    // by one so the scan sees one chain.
    const size_t samples = blockBytes(stride) / stride;
    for (int i = 0; i < count; ++i) {
        BlockFields block;
        block.counter = counter + static_cast<uint32_t>(i);
        block.number = number;
        markBlock(plain, stride, first + samples * static_cast<size_t>(i), block);
    }
}

// Each test gets its own temporary folder named with the process id and test name, so concurrent
// test processes and separate tests never share a file. TearDown removes it.
class WatermarkScanTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("korvel-wm-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Scrambles the plain audio, writes it as a WAV file and scans it to the end.
    std::unique_ptr<WatermarkScan> scan(Bytes plain, WavShape shape = {}) {
        // Bytes per sample (bits / 8) is the stride the watermark bits are spread over, so
        // scrambling must use the same stride as the file's format.
        scramble(plain, shape.bits / 8);
        const fs::path path = folder / "rec.wav";
        writeBytes(path, wavBytes(shape, plain));
        // run() is called on this thread before returning, so the job's runs, rows and counters
        // are final when the test reads them.
        auto job = std::make_unique<WatermarkScan>(path.string());
        job->run();
        return job;
    }

    // Rows are turned into texts at the byte rate the scan read from the file's header, not the
    // rate the test assumed.
    static std::vector<std::array<std::string, 4>> texts(const WatermarkScan& job) {
        std::vector<std::array<std::string, 4>> out;
        for (const auto& row : job.fragmentRows())
            out.push_back(fragmentRowTexts(row, job.layout().byteRate));
        return out;
    }
};

// The info text expected for blocks written with markBlock's default time and tag and number 1.
constexpr char INFO[] = "11/14/23 22:13:20, \"KVR2_661\", 1";

} // namespace

// "123456789" → 0x31C3 is the published CRC-16/XMODEM check value. The sizes cover empty input,
// sizes around multiples of 8, and a whole 16-bit and 24-bit block, held against the
// one-bit-at-a-time form.
TEST(WatermarkCrc, IsXmodemAndMatchesTheBitwiseForm) {
    const char* check = "123456789";
    EXPECT_EQ(crc16Xmodem(reinterpret_cast<const uint8_t*>(check), 9), 0x31C3);
    const Bytes data = noiseAudio(3072, 7);
    for (size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 2048, 3072})
        EXPECT_EQ(crc16Xmodem(data.data(), size), bitwiseCrc16(data.data(), size)) << size;
}

// 32000 bytes of noise at the default 32000 bytes/s is one second. Every byte is processed,
// progress reaches 100, and the single row spans 0 to 1 s.
TEST_F(WatermarkScanTest, NoWatermarkGivesOneRowOverTheWholeFile) {
    const auto job = scan(noiseAudio(32000, 1));
    EXPECT_TRUE(job->runs().empty());
    EXPECT_EQ(job->processed(), 32000u);
    EXPECT_EQ(job->progressPercent(), 100);
    EXPECT_EQ(job->result(), JOB_COMPLETE);
    using Row = std::array<std::string, 4>;
    EXPECT_THAT(texts(*job), ::testing::ElementsAre(Row{"00:00:00.000", "00:00:01.000", "00:00:01.000",
                                                        "Watermarks not found"}));
}

// Ten 2048-byte blocks at 32000 bytes/s are 20480 / 32000 = 0.64 s. The chain's counters start at
// 5, showing a run need not start at counter 0.
TEST_F(WatermarkScanTest, UnbrokenChainIsOneRunFromTheStart) {
    Bytes plain = quietAudio(10 * 2048);
    markChain(plain, 2, 0, 10, 5);
    const auto job = scan(plain);
    using Row = std::array<std::string, 4>;
    EXPECT_THAT(texts(*job),
                ::testing::ElementsAre(Row{"00:00:00.000", "00:00:00.640", "00:00:00.640", INFO}));

    // Silence after the chain does not end the run: only an invalid block or the end of the data does.
    plain.resize(12 * 2048, 0);
    // Per the step-by-step scan, each silent block fails to sync and keeps its last 8 samples (16
    // bytes). The run stays open until the next read would pass the data size. After 10 blocks,
    // processed goes 20480 → 22528 → 24560, and the next 2032-byte read would pass 24576. The run
    // therefore ends at 24560 = 12 * 2048 - 16.
    const auto longer = scan(plain);
    ASSERT_EQ(longer->fragmentRows().size(), 1u);
    EXPECT_EQ(longer->fragmentRows()[0].end, 12 * 2048u - 16);
}

// A block with the sync pattern but a wrong CRC closes the open run where that block starts, 10 *
// 2048. The remaining 3 blocks exceed one block, so a trailing "not found" row covers them.
TEST_F(WatermarkScanTest, AnInvalidBlockClosesTheRunAndTheRestIsATrailingRow) {
    Bytes plain = quietAudio(13 * 2048);
    markChain(plain, 2, 0, 10, 5);
    BlockFields broken;
    broken.counter = 15;
    broken.badCrc = true;
    markBlock(plain, 2, 10 * 1024, broken);
    const auto job = scan(plain);
    const auto rows = job->fragmentRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].begin, 0u);
    EXPECT_EQ(rows[0].end, 10 * 2048u);
    EXPECT_EQ(rows[1].begin, 10 * 2048u);
    EXPECT_EQ(rows[1].end, 13 * 2048u);
    EXPECT_EQ(rows[1].info, "Watermarks not found");
}

// The second chain's counter jumps from 4 to 100, so the run is closed and a new one opened at the
// same byte, 5 * 2048. No gap row lies between them, and the new run's info carries its number, 2.
TEST_F(WatermarkScanTest, TwoChainsBackToBackAreTwoRunsWithoutAGap) {
    Bytes plain = quietAudio(10 * 2048);
    markChain(plain, 2, 0, 5, 0, 1);
    markChain(plain, 2, 5 * 1024, 5, 100, 2);
    const auto job = scan(plain);
    const auto rows = job->fragmentRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].begin, 0u);
    EXPECT_EQ(rows[0].end, 5 * 2048u);
    EXPECT_EQ(rows[1].begin, 5 * 2048u);
    EXPECT_EQ(rows[1].end, 10 * 2048u);
    EXPECT_THAT(rows[1].info, ::testing::EndsWith(", 2"));
}

// The chain starts at sample 1024, so the first 2048 bytes hold no block. Resynchronising keeps 16
// bytes, then finds the sync 8 samples into the next buffer. That makes the run begin at 2048 +
// 2032 = 4080. Mode flag 0x04 makes the leading gap a loop gap. Ring position 6000 names it
// "Continue", 0 names it "Begin", and without the flag it is a plain missing gap.
TEST_F(WatermarkScanTest, LoopRecordingThatStartsOneBlockInNamesTheLoop) {
    Bytes plain = quietAudio(10 * 2048);
    markChain(plain, 2, 1024, 9, 40);
    const struct {
        uint8_t modeFlags;
        uint32_t ringPosition;
        const char* first;
    } cases[] = {
        {0x04, 6000, "Continue of record loop"},
        {0x04, 0, "Begin of record loop"},
        {0x00, 6000, "Watermarks not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WavShape shape;
        shape.modeFlags = c.modeFlags;
        shape.ringPosition = c.ringPosition;
        const auto job = scan(plain, shape);
        const auto rows = job->fragmentRows();
        ASSERT_EQ(rows.size(), 2u);
        // The run opens with the count of bytes read when its first block was taken, which after a
        // resynchronisation lies just before that block.
        EXPECT_EQ(rows[0].begin, 0u);
        EXPECT_EQ(rows[0].end, 4080u);
        EXPECT_EQ(rows[0].info, c.first);
        EXPECT_EQ(rows[1].begin, 4080u);
        EXPECT_EQ(rows[1].info, INFO);
    }
}

// Byte -1 leaves the tag intact. Otherwise one tag byte has 0x20 flipped before markBlock computes
// the CRC. The CRC is therefore right, yet the block must still be rejected for its tag alone.
TEST_F(WatermarkScanTest, ABlockWithAnyOtherTagIsInvalidEvenWithAGoodCrc) {
    for (int byte = -1; byte < 8; ++byte) {
        SCOPED_TRACE(byte);
        Bytes plain = quietAudio(2048);
        BlockFields block;
        if (byte >= 0)
            block.tag[static_cast<size_t>(byte)] ^= 0x20;
        markBlock(plain, 2, 0, block);
        const auto rows = scan(plain)->fragmentRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].info, byte < 0 ? INFO : "Watermarks not found");
    }
}

// 8-bit audio uses stride 1 with 2048-byte blocks, so five blocks are 10240 bytes, or 1.28 s at
// 8000 bytes/s. 24-bit audio uses stride 3 with 3072-byte blocks, so its run ends at 5 * 3072.
TEST_F(WatermarkScanTest, EightAndTwentyFourBitFilesUseTheirStrideAndBlockSize) {
    Bytes eight = quietAudio(5 * 2048);
    markChain(eight, 1, 0, 5, 0);
    WavShape a;
    a.bits = 8;
    a.byteRate = 8000;
    const auto job8 = scan(eight, a);
    EXPECT_EQ(job8->layout().stride, 1u);
    EXPECT_EQ(job8->layout().blockSize, 2048u);
    ASSERT_EQ(job8->runs().size(), 1u);
    EXPECT_EQ(fragmentRowTexts(job8->fragmentRows()[0], 8000)[1], "00:00:01.280");

    Bytes wide = quietAudio(5 * 3072);
    markChain(wide, 3, 0, 5, 0);
    WavShape b;
    b.bits = 24;
    b.byteRate = 3 * 8000;
    const auto job24 = scan(wide, b);
    EXPECT_EQ(job24->layout().blockSize, 3072u);
    ASSERT_EQ(job24->runs().size(), 1u);
    EXPECT_EQ(job24->runs()[0].end, 5 * 3072u);
}

// Counters step by 10, so each single block is its own run. Only the first 50 are kept, the last
// beginning at 49 * 2048. The 51st block leaves exactly one block after run 49, which is not more
// than a block, so it gets no trailing row either.
TEST_F(WatermarkScanTest, FiftyRunsAtMost) {
    Bytes plain = quietAudio(51 * 2048);
    for (uint32_t i = 0; i < 51; ++i)
        markChain(plain, 2, i * 1024, 1, i * 10);
    const auto job = scan(plain);
    EXPECT_EQ(job->runs().size(), 50u);
    EXPECT_EQ(job->fragmentRows().size(), 50u);
    EXPECT_EQ(job->runs().back().begin, 49 * 2048u);
}

// The header claims 12 blocks but the file holds 10. Reading stops at the end of the file: the
// still-open run is dropped, processed stays at 10 * 2048, and no error is recorded. The single
// row still spans the claimed 12 * 2048.
TEST_F(WatermarkScanTest, AFileShorterThanItsDataChunkDropsTheOpenRun) {
    Bytes plain = quietAudio(10 * 2048);
    markChain(plain, 2, 0, 10, 0);
    WavShape shape;
    shape.dataLength = 12 * 2048;
    const auto job = scan(plain, shape);
    EXPECT_TRUE(job->runs().empty());
    EXPECT_EQ(job->processed(), 10 * 2048u);
    EXPECT_TRUE(job->error().empty());
    ASSERT_EQ(job->fragmentRows().size(), 1u);
    EXPECT_EQ(job->fragmentRows()[0].end, 12 * 2048u);
}

// Cancelling before run() means not even the first block is read.
TEST_F(WatermarkScanTest, ACancelledScanStopsBeforeItsNextBlock) {
    Bytes plain = quietAudio(10 * 2048);
    markChain(plain, 2, 0, 10, 0);
    scramble(plain, 2);
    writeBytes(folder / "rec.wav", wavBytes({}, plain));
    WatermarkScan job((folder / "rec.wav").string());
    job.cancel();
    job.run();
    EXPECT_EQ(job.processed(), 0u);
    EXPECT_TRUE(job.runs().empty());
}

namespace {

// Hands out the data in pieces of the given sizes, in turn, then throws once failAt bytes are out.
class PieceSource final : public AudioSource {
public:
    // Each read returns the least of the requested size, the next piece size in turn, the bytes
    // left, and the bytes left before failAt. The first read starting at or past failAt throws
    // instead.
    PieceSource(const Bytes& data, std::vector<size_t> pieces, size_t failAt = SIZE_MAX)
        : data_(data), pieces_(std::move(pieces)), failAt_(failAt) {}
    size_t read(uint8_t* buffer, size_t size) override {
        if (at_ >= failAt_)
            throw FileException(FileException::Read, "/records/x.wav", 5);
        size_t n = std::min({size, pieces_[turn_++ % pieces_.size()], data_.size() - at_, failAt_ - at_});
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    // Only a reference is held, so the data must outlive the source.
    const Bytes& data_;
    std::vector<size_t> pieces_;
    size_t failAt_;
    size_t at_ = 0;
    size_t turn_ = 0;
};

} // namespace

// The source throws at 9 * 2048 bytes, with 4096-byte pieces against 2048-byte block reads. The
// first run, closed by the counter jump at 5 * 2048, survives. The open second run is lost, and
// processed stops at the bytes handed out before the failure.
TEST(WatermarkScanner, AReadFailureKeepsTheRunsClosedBeforeIt) {
    Bytes plain(10 * 2048, 0);
    markChain(plain, 2, 0, 5, 0);
    markChain(plain, 2, 5 * 1024, 5, 100);
    scramble(plain, 2);
    PieceSource source(plain, {4096}, 9 * 2048);
    WatermarkScanResult result;
    std::atomic<uint32_t> processed{0};
    EXPECT_THROW(scanWatermarks(source, 2, static_cast<uint32_t>(plain.size()), result, processed,
                                [] { return false; }),
                 FileException);
    ASSERT_EQ(result.runCount, 1u);
    EXPECT_EQ(result.runs[0].end, 5 * 2048u);
    EXPECT_EQ(processed.load(), 9 * 2048u);
}

// Random recordings: noise or silence, chains at odd places, broken blocks, a splice of two
// separately written streams, a data chunk that claims more than the file holds, and a source that
// hands out the data in odd pieces. The scanner must find exactly what the step-by-step scan finds.
TEST(WatermarkScanner, MatchesTheStepByStepScanOnRandomRecordings) {
    // A fixed seed makes each round, and any failure, repeatable.
    std::mt19937 rng(20240601);
    auto pick = [&](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
    };
    int withRuns = 0;
    for (int round = 0; round < 300; ++round) {
        const uint32_t stride = pick(1, 3);
        const uint32_t samplesPerBlock = blockBytes(stride) / stride;
        auto makeStream = [&](size_t samples) {
            Bytes plain =
                pick(0, 1) ? noiseAudio(samples * stride, pick(0, 1 << 30)) : Bytes(samples * stride, 0);
            for (uint32_t chains = pick(0, 4); chains > 0; --chains) {
                const uint32_t count = pick(1, 6);
                const size_t first = pick(0, static_cast<uint32_t>(samples));
                // A quarter of chains start at 0xFFFFFFFE, so their counters wrap through 0. This
                // checks that prev + 1 wraps the same way in both scans.
                uint32_t counter = pick(0, 3) == 0 ? 0xFFFFFFFE : pick(0, 1000);
                for (uint32_t i = 0; i < count; ++i) {
                    // One block in eight is shifted 1 to 300 samples, so it neither follows its
                    // predecessor back to back nor lines up with a block boundary.
                    const size_t at = first + i * samplesPerBlock + (pick(0, 7) == 0 ? pick(1, 300) : 0);
                    // A block that would run past the stream's end ends the chain.
                    if (at + samplesPerBlock > samples)
                        break;
                    BlockFields block;
                    // One block in ten repeats its counter plus 5, breaking the chain without
                    // invalidating the block.
                    block.counter = pick(0, 9) == 0 ? counter + 5 : counter;
                    block.time = pick(0, 0xFFFFFFFF);
                    block.number = static_cast<uint16_t>(pick(0, 65535));
                    block.badCrc = pick(0, 15) == 0;
                    if (pick(0, 15) == 0)
                        block.tag[pick(0, 7)] ^= 1;
                    markBlock(plain, stride, at, block);
                    ++counter;
                }
            }
            scramble(plain, stride);
            return plain;
        };
        Bytes data = makeStream(pick(samplesPerBlock, 40 * samplesPerBlock));
        // One round in three splices a second, separately scrambled stream into the first at a
        // random byte.
        if (pick(0, 2) == 0) {
            const Bytes other = makeStream(pick(samplesPerBlock, 10 * samplesPerBlock));
            const size_t cut = pick(0, static_cast<uint32_t>(data.size()));
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(cut), other.begin(), other.end());
        }
        // Up to two extra bytes leave the length off a multiple of the stride.
        data.resize(data.size() + pick(0, 2));
        uint32_t dataSize = static_cast<uint32_t>(data.size());
        // One round in five has a data size claiming up to 5000 bytes more than the file holds,
        // taking the path where the source runs dry.
        if (pick(0, 4) == 0)
            dataSize += pick(1, 5000);

        SCOPED_TRACE(::testing::Message() << "round " << round << ", stride " << stride << ", " << data.size()
                                          << " bytes, data size " << dataSize);
        const ReferenceScan expected = referenceScan(data, stride, dataSize);
        // Piece sizes cycle through three values ranging from 1 byte to 1 MiB, so block reads
        // split and join at arbitrary points.
        PieceSource source(data, {pick(1, 5000), pick(1, 100), pick(1, 1 << 20)});
        WatermarkScanResult result;
        std::atomic<uint32_t> processed{0};
        scanWatermarks(source, stride, dataSize, result, processed, [] { return false; });
        EXPECT_EQ(processed.load(), expected.processed);
        ASSERT_EQ(result.runCount, expected.runs.size());
        for (size_t i = 0; i < expected.runs.size(); ++i) {
            EXPECT_EQ(result.runs[i].begin, expected.runs[i].begin) << i;
            EXPECT_EQ(result.runs[i].end, expected.runs[i].end) << i;
            EXPECT_EQ(result.runs[i].time, expected.runs[i].time) << i;
            EXPECT_EQ(result.runs[i].number, expected.runs[i].number) << i;
            EXPECT_EQ(result.runs[i].tag, expected.runs[i].tag) << i;
        }
        withRuns += result.runCount > 0;
    }
    // At least 100 of the 300 rounds must contain runs, so that matching results do not come
    // mostly from empty scans.
    EXPECT_GT(withRuns, 100) << "the rounds should mostly hold watermarks";
}
