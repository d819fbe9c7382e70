// Throughput of "Import recordings" on 1 GiB of recordings in the page cache (16 WAV files of
// 64 MiB and a ring file of 64 MiB in a folder laid out like the recorder's volume), beside the
// system tools it is measured against: `cp -r` of the same folder, and `cp -r` followed by
// `openssl dgst -sha1` of every copied file for the signed import. Every run writes a new archive;
// the last one is removed untimed. Run on demand:
//   korvel_bench_import --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "app/Job.h"
#include "bench_folder.h"
#include "recordings/ImportJob.h"
#include "test_wav_files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

constexpr char VOLUME[] = "KRVL2_00417";
constexpr uint32_t FILE_SIZE = 64u << 20;
constexpr int WAV_FILES = 16;
constexpr uint64_t TOTAL = static_cast<uint64_t>(WAV_FILES + 1) * FILE_SIZE;

class NoQuestions : public JobHost {
public:
    void post(std::shared_ptr<MessageRequest> request) override { request->answer(ANSWER_YES); }
    void finished() override {}
};

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The volume, read once so that every run finds it in the page cache.
struct Workspace {
    bench::BenchFolder home;
    const fs::path& folder = home.path();
    fs::path volume = folder / VOLUME;

    Workspace() {
        const fs::path records = volume / "records";
        fs::create_directories(records / "2026-12");
        korvel::test::WavShape shape;
        shape.audioBytes = FILE_SIZE - 100;
        std::vector<uint8_t> wav = korvel::test::wavBytes(shape);
        wav.resize(FILE_SIZE);
        for (size_t i = 100; i < wav.size(); ++i)
            wav[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        for (int n = 0; n < WAV_FILES; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "REC%05d.WAV", n + 1);
            wav[200] = static_cast<uint8_t>(n);
            writeFile((n < WAV_FILES / 2 ? records : records / "2026-12") / name, wav);
        }
        // One third in: the ring is split off the page boundaries on purpose.
        writeFile(records / "LOOP0001.RNG", korvel::test::ringBytes(2048, FILE_SIZE, FILE_SIZE / 3 + 5));
        (void)std::system(("cat $(find '" + volume.string() + "' -type f) > /dev/null").c_str());
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

void removeUntimed(benchmark::State& state, const fs::path& target) {
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
}

void runTool(benchmark::State& state, const std::string& command, const fs::path& target) {
    for (auto _ : state) {
        removeUntimed(state, target);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TOTAL));
    fs::remove_all(target);
}

void runImport(benchmark::State& state, bool sign, const fs::path& target) {
    NoQuestions host;
    for (auto _ : state) {
        removeUntimed(state, target);
        ImportJob job(workspace().volume.string(), VOLUME, target.string(), {.unroll = true, .sign = sign});
        job.setHost(&host);
        job.run();
        if (job.result() != JOB_COMPLETE || job.report().imported.size() != WAV_FILES + 1)
            state.SkipWithError("the import did not complete");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TOTAL));
    fs::remove_all(target);
}

void BM_CpR(benchmark::State& state) {
    const fs::path target = workspace().folder / "cp";
    runTool(state, "cp -r '" + workspace().volume.string() + "' '" + target.string() + "'", target);
}

void BM_ImportJob(benchmark::State& state) {
    runImport(state, false, workspace().folder / "archive");
}

void BM_CpRAndDgst(benchmark::State& state) {
    const fs::path target = workspace().folder / "cp-dgst";
    runTool(state,
            "cp -r '" + workspace().volume.string() + "' '" + target.string() + "' && find '" +
                target.string() + "' -type f -exec openssl dgst -sha1 {} + > /dev/null",
            target);
}

void BM_SignedImportJob(benchmark::State& state) {
    runImport(state, true, workspace().folder / "signed");
}

} // namespace

BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ImportJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CpRAndDgst)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SignedImportJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
