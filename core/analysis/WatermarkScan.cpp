/*
 * Runs the watermark check of one file as a job. The constructor opens the file and reads its
 * audio layout. Execute seeks to the audio and feeds it to scanWatermarks through a reader over
 * the open file, and the accessors turn the result into runs and fragment rows.
 */
#include "analysis/WatermarkScan.h"

#include "analysis/FileReading.h"
#include "app/Errors.h"

namespace korvel {
namespace {

class FileAudioSource final : public AudioSource {
public:
    explicit FileAudioSource(const FileHandle& file) : file_(file) {}
    size_t read(uint8_t* buffer, size_t size) override { return readSome(file_, buffer, size); }

private:
    const FileHandle& file_;
};

} // namespace

WatermarkScan::WatermarkScan(const std::string& path)
    : Job(JOB_NOT_COMPLETE), path_(path),
      file_(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting) {
    const auto layout = readAudioLayout(file_);
    // Audio shorter than one block cannot hold a watermark, so the file is rejected up front.
    if (!layout || layout->dataSize < layout->blockSize)
        throw Exception(WATERMARKS_NOT_FOUND);
    layout_ = *layout;
}

void WatermarkScan::Execute() {
    try {
        file_.seek(layout_.dataOffset);
        FileAudioSource source(file_);
        scanWatermarks(source, layout_.stride, layout_.dataSize, result_, processed_,
                       [this] { return cancelled(); });
    } catch (const Exception& e) {
        // The message is kept instead of rethrown; runs closed before the failure stay in result_.
        error_ = e.message();
    }
    // Set after errors and cancellation too, so the job always ends complete.
    setResult(JOB_COMPLETE);
}

std::optional<int> WatermarkScan::progressPercent() const {
    // dataSize is at least blockSize, so the division never meets zero; e.g. 1048576 processed of
    // 4194304 gives 25.
    return static_cast<int>(processed() * 100.0 / layout_.dataSize);
}

std::vector<WatermarkRun> WatermarkScan::runs() const {
    // Only the first runCount entries of the fixed array hold runs.
    return {result_.runs.begin(), result_.runs.begin() + result_.runCount};
}

std::vector<FragmentRow> WatermarkScan::fragmentRows() const {
    return korvel::fragmentRows(result_.runs.data(), result_.runCount, layout_.dataSize, layout_.blockSize,
                                layout_.loopStart);
}

} // namespace korvel
