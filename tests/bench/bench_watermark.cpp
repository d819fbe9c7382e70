// Throughput of the watermark scan on a 16-bit recording in the page cache (1 GiB unless
// KORVEL_BENCH_WATERMARK_MIB says otherwise), once without watermarks and once with a block in every
// 2048 bytes, beside sha1sum reading the same file. The peak resident set of the process is reported,
// to show the scan's memory stays flat whatever the file's size. The files are made in the system's
// temporary folder and deleted at the end.
#include "Watermark.h"
#include "analysis/WatermarkScan.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// The two test files share one temporary folder; dataSize is the byte count of each file's data
// chunk and is also what each benchmark reports as bytes processed per iteration.
struct BenchFiles {
    fs::path folder;
    fs::path plain;
    fs::path marked;
    uint64_t dataSize = 0;
};

// Global so the benchmark functions can read dataSize and main can remove folder after the run.
BenchFiles files;

// Writes the low `bytes` bytes of value, least significant first: 48000 with 4 bytes gives 80 BB
// 00 00.
void putLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

// A mono 16-bit 48 kHz header with a 40-byte "krv4" chunk (8-byte chunk header plus 32 zero bytes)
// between fmt and data. The RIFF size 36 + 40 + dataSize counts "WAVE" (4), the fmt chunk (24),
// that chunk (40) and the data chunk header (8).
void writeHeader(std::ofstream& out, uint32_t dataSize) {
    out.write("RIFF", 4);
    putLe(out, 36 + 40 + dataSize, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, 48000, 4);
    putLe(out, 96000, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.write("krv4", 4);
    putLe(out, 32, 4);
    out.write(std::string(32, '\0').data(), 32);
    out.write("data", 4);
    putLe(out, dataSize, 4);
}

// Noise-like 16-bit audio; with watermarks, every block carries one and the counters run on.
void writeRecording(const fs::path& path, uint64_t dataSize, bool watermarks) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    writeHeader(out, static_cast<uint32_t>(dataSize));
    // Audio is made and written 4 MiB at a time; the last write is cut to what is left of
    // dataSize.
    constexpr size_t CHUNK = 4 << 20;
    sim::Bytes chunk(CHUNK);
    sim::WatermarkScrambler scrambler(16);
    sim::WatermarkStamp stamp{0, 1700000000, 1};
    // xorshift64 from a fixed seed, so both files start from the same noise and every run writes
    // the same bytes.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (uint64_t written = 0; written < dataSize; written += CHUNK) {
        for (size_t i = 0; i < CHUNK; i += 8) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy(chunk.data() + i, &state, 8);
        }
        if (watermarks) {
            // One block every 2048 bytes gives 2048 blocks per chunk; stamp lives outside the
            // chunk loop, so its counter runs on from chunk to chunk instead of restarting.
            for (size_t at = 0; at < CHUNK; at += 2048, ++stamp.counter)
                sim::markWatermarkBlock(chunk, 16, at, stamp);
            scrambler.scramble(chunk.data(), CHUNK);
        }
        // With dataSize of 5 MiB, the first chunk writes 4 MiB and the second only 1 MiB.
        out.write(reinterpret_cast<const char*>(chunk.data()),
                  static_cast<std::streamsize>(std::min<uint64_t>(CHUNK, dataSize - written)));
    }
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_WatermarkScan(benchmark::State& state, const fs::path* path) {
    // Taken before the scans so that peak_rss_growth_KiB shows how far they raised the process's
    // peak.
    const long before = peakResidentKiB();
    size_t rows = 0;
    for (auto _ : state) {
        WatermarkScan scan(path->string());
        scan.run();
        rows = scan.fragmentRows().size();
        if (!scan.error().empty())
            state.SkipWithError(scan.error().c_str());
    }
    // Counts only the data chunk, not the header, for each iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.dataSize));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_rss_KiB"] = static_cast<double>(peakResidentKiB());
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakResidentKiB() - before);
}

void BM_Sha1sum(benchmark::State& state, const fs::path* path) {
    // The path is quoted for the shell; only sha1sum's exit status is checked, its output is
    // thrown away.
    const std::string command = "sha1sum '" + path->string() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sha1sum failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.dataSize));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* mib = std::getenv("KORVEL_BENCH_WATERMARK_MIB");
    // The variable is read as a count of MiB: "64" gives 64 << 20 = 67108864 bytes.
    files.dataSize = (mib ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
    // mkdtemp replaces the XXXXXX in place, so the buffer then holds the folder's name; on failure
    // main returns 1 before any file is written.
    std::string pattern = (fs::temp_directory_path() / "korvel-bench-wm-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    files.folder = pattern;
    files.plain = files.folder / "plain.wav";
    files.marked = files.folder / "marked.wav";
    writeRecording(files.plain, files.dataSize, false);
    writeRecording(files.marked, files.dataSize, true);

    // Wall time is used because sha1sum runs in a child process whose work this process's CPU time
    // does not include.
    benchmark::RegisterBenchmark("WatermarkScan/no_watermarks", BM_WatermarkScan, &files.plain)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
    benchmark::RegisterBenchmark("Sha1sum/no_watermarks", BM_Sha1sum, &files.plain)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
    benchmark::RegisterBenchmark("WatermarkScan/full_of_watermarks", BM_WatermarkScan, &files.marked)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
    benchmark::RegisterBenchmark("Sha1sum/full_of_watermarks", BM_Sha1sum, &files.marked)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(files.folder);
    return 0;
}
