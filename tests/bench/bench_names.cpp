// Sorting a folder of 10,000 recordings by name in the user's locale: once with a collation key per
// name (as the list sorts), once collating both names in every comparison, for comparison.
// Run on demand: korvel_bench_names [--benchmark_filter=...]
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingSort.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace korvel;

namespace {

constexpr int NAME_COUNT = 10000;

// Names as a recorder and its user make them: numbered recordings, dated folders, free words with
// hyphens, apostrophes, capitals and a few accented letters; shuffled.
std::vector<RecordingEntry> folderOfNames() {
    static const char* const words[] = {"interview",      "Meeting", "it's",  "caf\xC3\xA9", "road-test",
                                        "\xC3\x96resund", "_draft",  "Notes", "b-roll",      "zulu"};
    std::vector<RecordingEntry> entries;
    std::mt19937 random(7);
    for (int i = 0; i < NAME_COUNT; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", static_cast<int>(random() % 100000));
        RecordingEntry entry;
        entry.name = i % 3 == 0   ? std::string("REC") + number + ".WAV"
                     : i % 3 == 1 ? std::string(words[random() % 10]) + " " + number + ".wav"
                                  : std::string("LOOP") + number + ".RNG";
        if (i % 50 == 0)
            entry.flags = ENTRY_IS_FOLDER;
        entries.push_back(entry);
    }
    return entries;
}

void useEnglishLocale() {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
}

void BM_SortByNameWithKeys(benchmark::State& state) {
    useEnglishLocale();
    const auto names = folderOfNames();
    for (auto _ : state) {
        auto entries = names;
        sortEntries(entries, COLUMN_NAME, true);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * NAME_COUNT);
}
BENCHMARK(BM_SortByNameWithKeys)->Unit(benchmark::kMillisecond);

void BM_SortByNameCollatingEachComparison(benchmark::State& state) {
    useEnglishLocale();
    const auto names = folderOfNames();
    for (auto _ : state) {
        auto entries = names;
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return CompareEntries(a, b, COLUMN_NAME) < 0; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * NAME_COUNT);
}
BENCHMARK(BM_SortByNameCollatingEachComparison)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
