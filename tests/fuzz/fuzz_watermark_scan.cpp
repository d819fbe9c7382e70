// The watermark check on hostile input, two ways. The whole input as a file: header, chunk walk, scan
// and fragment rows must end without a crash, a hang or an unbounded allocation. The input as audio
// data: the scan must find exactly what the step-by-step transcription finds; when the first byte
// asks for it, watermark blocks are written into the audio first, so that chains, splices and broken
// blocks are common rather than rare. Either way a mismatch aborts.
#include "FuzzFile.h"
#include "test_watermark_support.h"

#include "analysis/WatermarkScan.h"
#include "app/Errors.h"

#include <cstdlib>

using namespace korvel;

namespace {

class MemorySource final : public AudioSource {
public:
    MemorySource(const test::Bytes& data, size_t piece) : data_(data), piece_(piece) {}
    size_t read(uint8_t* buffer, size_t size) override {
        const size_t n = std::min({size, piece_, data_.size() - at_});
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    const test::Bytes& data_;
    size_t piece_;
    size_t at_ = 0;
};

void checkFile(const uint8_t* data, size_t size) {
    fuzz::FuzzFile& file = fuzz::FuzzFile::instance();
    file.set(data, size);
    try {
        WatermarkScan scan(file.path());
        scan.run();
        for (const auto& row : scan.fragmentRows())
            fragmentRowTexts(row, scan.layout().byteRate);
    } catch (const Exception&) {
    }
}

// Block starts and what to write there, from the audio itself: the low bits of each block's first
// byte say whether a block goes there, whether its counter jumps, whether its CRC is wrong.
void markBlocks(test::Bytes& plain, uint32_t stride) {
    const size_t samples = test::blockBytes(stride) / stride;
    uint32_t counter = 0;
    for (size_t first = 0; (first + samples) * stride <= plain.size(); first += samples) {
        const uint8_t control = plain[first * stride + stride * 200];
        const size_t at = first + (control >> 5);
        if (!(control & 1) || (at + samples) * stride > plain.size())
            continue;
        test::BlockFields block;
        block.counter = (control & 2) ? counter + 7 : counter;
        block.badCrc = (control & 0x1C) == 0x1C;
        markBlock(plain, stride, at, block);
        counter = block.counter + 1;
    }
    test::scramble(plain, stride);
}

void checkScan(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    const uint32_t stride = data[0] % 3 + 1;
    const bool embed = data[0] & 0x80;
    const size_t piece = (data[1] + 1u) * 37;
    // Short inputs are repeated to fill a few blocks, so that every input reaches the block checks.
    test::Bytes audio(data + 2, data + size);
    const size_t wanted = 3 * test::blockBytes(stride) + data[1] * 61u;
    while (!audio.empty() && audio.size() < wanted)
        audio.insert(audio.end(), data + 2, data + size);
    if (embed)
        markBlocks(audio, stride);
    const uint32_t dataSize = static_cast<uint32_t>(audio.size()) + ((data[0] & 0x40) ? data[1] * 16u : 0);
    const test::ReferenceScan expected = test::referenceScan(audio, stride, dataSize);
    MemorySource source(audio, piece);
    WatermarkScanResult result;
    std::atomic<uint32_t> processed{0};
    scanWatermarks(source, stride, dataSize, result, processed, [] { return false; });
    bool same = processed.load() == expected.processed && result.runCount == expected.runs.size();
    for (size_t i = 0; same && i < expected.runs.size(); ++i) {
        const WatermarkRun& a = result.runs[i];
        const WatermarkRun& b = expected.runs[i];
        same = a.begin == b.begin && a.end == b.end && a.time == b.time && a.number == b.number &&
               a.tag == b.tag;
    }
    if (!same)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkFile(data, size);
    checkScan(data, size);
    return 0;
}
