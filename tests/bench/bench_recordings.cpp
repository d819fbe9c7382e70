// Throughput of the file jobs on a 512 MiB file in the page cache, beside the system tools they are
// measured against: hashing and signing against `openssl dgst -sha1`, unrolling against `cp`.
// Run on demand: korvel_bench_recordings [--benchmark_filter=...]
// On a shared machine compare tools by interleaved repetitions, e.g. --benchmark_filter=OverExisting
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include "app/Bytes.h"
#include "app/Job.h"
#include "bench_folder.h"
#include "recordings/HashJob.h"
#include "recordings/RecordingRows.h"
#include "recordings/SignJob.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t FILE_SIZE = 512ull << 20;
constexpr uint32_t HEADER_LENGTH = 2048;
// One third of the file: the ring is split off the page boundaries on purpose.
constexpr uint32_t RING_POSITION = static_cast<uint32_t>(FILE_SIZE / 3);
static_assert(RING_POSITION % 4096 != 0);

class NoQuestions : public JobHost {
public:
    void post(std::shared_ptr<MessageRequest> request) override { request->answer(ANSWER_YES); }
    void finished() override {}
};

// A folder with a 512 MiB ring file read once, so that every run finds it in the page cache; and a
// key store with a signing key of its own.
struct Workspace {
    bench::BenchFolder home;
    const fs::path& folder = home.path();
    std::string ring;

    Workspace() {
        ring = (folder / "ring.rng").string();
        std::vector<uint8_t> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        std::ofstream out(ring, std::ios::binary);
        for (uint64_t written = 0; written < FILE_SIZE; written += block.size()) {
            if (written == 0) {
                std::vector<uint8_t> header(block);
                std::memcpy(&header[8], "WAVE", 4);
                std::memcpy(&header[40], "krv4", 4);
                putLe32(&header[60], RING_POSITION);
                std::memcpy(&header[HEADER_LENGTH - 8], "data", 4);
                out.write(reinterpret_cast<const char*>(header.data()),
                          static_cast<std::streamsize>(header.size()));
            } else {
                out.write(reinterpret_cast<const char*>(block.data()),
                          static_cast<std::streamsize>(block.size()));
            }
        }
        out.close();
        warm();
    }
    void warm() const { (void)std::system(("cat '" + ring + "' > /dev/null").c_str()); }
    std::string path(const char* name) const { return (folder / name).string(); }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// Each run writes a new file, as a user's copy or unroll does: the last one is removed untimed.
void removeFiles(const std::string& target) {
    if (target.empty())
        return;
    std::remove(target.c_str());
    std::remove((target + ".dsg").c_str());
}

void removeUntimed(benchmark::State& state, const std::string& target) {
    state.PauseTiming();
    removeFiles(target);
    state.ResumeTiming();
}

void runTool(benchmark::State& state, const std::string& command, const std::string& target = {}) {
    for (auto _ : state) {
        removeUntimed(state, target);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_SIZE));
    removeFiles(target);
}

void runJob(benchmark::State& state, const std::function<std::unique_ptr<Job>()>& make,
            const std::string& target = {}) {
    NoQuestions host;
    for (auto _ : state) {
        removeUntimed(state, target);
        auto job = make();
        job->setHost(&host);
        job->run();
        if (job->result() != JOB_COMPLETE)
            state.SkipWithError("the job did not complete");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_SIZE));
    removeFiles(target);
}

void BM_OpensslDgstSha1(benchmark::State& state) {
    runTool(state, "openssl dgst -sha1 '" + workspace().ring + "' > /dev/null");
}

void BM_HashJob(benchmark::State& state) {
    std::unique_ptr<Sha1Hash> hash;
    runJob(state, [&hash] {
        hash = std::make_unique<Sha1Hash>();
        return std::make_unique<HashJob>(workspace().ring, *hash);
    });
}

void BM_SignJob(benchmark::State& state) {
    SigningKey key;
    struct Yes : Asker {
        int ask(int, const std::string&) override { return ANSWER_YES; }
    } asker;
    if (!key.Open(asker)) {
        state.SkipWithError("no signing key");
        return;
    }
    const fs::path out = workspace().folder / "signatures";
    fs::create_directories(out);
    RecordingRows rows;
    RecordingEntry entry;
    entry.name = "ring.rng";
    rows.add(entry, true);
    runJob(
        state,
        [&] { return std::make_unique<SignJob>(key, out.string(), rows, workspace().folder.string()); },
        (out / "ring.rng").string());
}

void BM_Cp(benchmark::State& state) {
    const std::string target = workspace().path("copy.wav");
    runTool(state, "cp '" + workspace().ring + "' '" + target + "'", target);
}

void BM_UnrollJob(benchmark::State& state) {
    const std::string target = workspace().path("unrolled.wav");
    runJob(
        state, [&target] { return std::make_unique<UnrollJob>(workspace().ring, target, false); }, target);
}

// The same two with the destination of the previous run still there, as when a user unrolls a
// recording again over the file of the last time: korvelctl as a user runs it, beside cp.
void runOverExisting(benchmark::State& state, const std::string& command, const std::string& target) {
    if (std::system(command.c_str()) != 0) // the file of the last time, untimed
        state.SkipWithError(("failed: " + command).c_str());
    runTool(state, command);
    removeFiles(target);
}

void BM_CpOverExisting(benchmark::State& state) {
    const std::string target = workspace().path("copy-again.wav");
    runOverExisting(state, "cp '" + workspace().ring + "' '" + target + "'", target);
}

void BM_KorvelctlUnrollOverExisting(benchmark::State& state) {
    const std::string target = workspace().path("unrolled-again.wav");
    runOverExisting(state, "'" KORVELCTL_PATH "' unroll '" + workspace().ring + "' '" + target + "' --yes",
                    target);
}

void BM_UnrollAndSignJob(benchmark::State& state) {
    const std::string target = workspace().path("signed.wav");
    runJob(
        state, [&target] { return std::make_unique<UnrollJob>(workspace().ring, target, true); }, target);
}

} // namespace

BENCHMARK(BM_OpensslDgstSha1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HashJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SignJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_UnrollJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CpOverExisting)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_KorvelctlUnrollOverExisting)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_UnrollAndSignJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
