// The watermark check of one recording file: created for a file whose audio it can read, run as a job
// on a worker, then read for its fragment rows and the error that stopped it, if any.
#pragma once

#include "analysis/AudioLayout.h"
#include "analysis/FragmentRows.h"
#include "analysis/WatermarkScanner.h"
#include "app/FileHandle.h"
#include "app/Job.h"

#include <atomic>
#include <string>
#include <vector>

namespace korvel {

class WatermarkScan : public Job {
public:
    // Opens the file (FileException) and finds its audio; a file that is not a WAV file with 8, 16 or
    // 24 bits per sample, has no "data" chunk or less audio than one block throws Exception
    // "Watermarks not found".
    explicit WatermarkScan(const std::string& path);

    // ScanWatermarks. A failure during the scan ends it and is kept in error(); the runs closed before
    // it stay.
    void Execute() override;
    const char* title() const override { return "Check File"; }
    // processed × 100 / dataSize, truncated.
    std::optional<int> progressPercent() const override;

    const std::string& path() const { return path_; }
    const AudioLayout& layout() const { return layout_; }
    uint32_t processed() const { return processed_.load(std::memory_order_relaxed); }

    // What the scan found; read these only once it has ended.
    const std::string& error() const { return error_; }
    std::vector<WatermarkRun> runs() const;
    std::vector<FragmentRow> fragmentRows() const;

private:
    std::string path_;
    FileHandle file_;
    AudioLayout layout_;
    std::atomic<uint32_t> processed_{0};
    WatermarkScanResult result_;
    std::string error_;
};

} // namespace korvel
