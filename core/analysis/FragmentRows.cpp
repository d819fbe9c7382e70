#include "analysis/FragmentRows.h"

#include "app/Format.h"
#include "device/DeviceClock.h"

namespace korvel {
namespace {

constexpr size_t MAX_TIME_TEXT = 99;

// What lies between two runs (or before the first) in a loop recording: the stretch where the ring
// wrapped is no loss.
const char* gapText(uint32_t prev, uint32_t begin, uint32_t blockSize, int32_t loopStart) {
    if (loopStart == -1 || begin - prev >= 4 * blockSize)
        return WATERMARKS_NOT_FOUND;
    if (prev == 0)
        return loopStart == 0 ? BEGIN_OF_RECORD_LOOP : CONTINUE_OF_RECORD_LOOP;
    // The loop start is compared as an unsigned byte position, as the recorder's file offsets are.
    const auto loop = static_cast<uint32_t>(loopStart);
    if (prev <= blockSize + loop && begin >= loop)
        return BEGIN_OF_RECORD_LOOP;
    return WATERMARKS_NOT_FOUND;
}

} // namespace

std::vector<FragmentRow> fragmentRows(const WatermarkRun* runs, uint32_t runCount, uint32_t dataSize,
                                      uint32_t blockSize, int32_t loopStart) {
    std::vector<FragmentRow> rows;
    if (runCount == 0) {
        rows.push_back({0, dataSize, WATERMARKS_NOT_FOUND});
        return rows;
    }
    uint32_t prev = 0;
    for (uint32_t i = 0; i < runCount; ++i) {
        const WatermarkRun& run = runs[i];
        if (run.begin > prev) {
            const char* text = gapText(prev, run.begin, blockSize, loopStart);
            rows.push_back({prev, run.begin, text,
                            text == WATERMARKS_NOT_FOUND ? FragmentKind::Missing : FragmentKind::LoopWrap});
        }
        rows.push_back({run.begin, run.end, watermarkRunInfo(run), FragmentKind::Watermarked});
        prev = run.end;
    }
    if (uint64_t{prev} + blockSize < dataSize)
        rows.push_back({prev, dataSize, WATERMARKS_NOT_FOUND});
    return rows;
}

std::string watermarkPositionText(uint32_t position, uint32_t byteRate) {
    if (byteRate == 0)
        return {};
    // Rounded to the nearest millisecond; a fraction that rounds up to a whole second carries into it.
    const uint64_t b = byteRate;
    const uint64_t fraction = b < 2 ? 0 : (position % b * 1000 + b / 2 - 1) / b;
    const uint64_t milliseconds = uint64_t{position} / b * 1000 + fraction;
    const uint64_t seconds = milliseconds / 1000;
    return format("%02u:%02u:%02u.%03u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds % 3600 / 60), static_cast<unsigned>(seconds % 60),
                  static_cast<unsigned>(milliseconds % 1000));
}

std::string watermarkRunInfo(const WatermarkRun& run) {
    std::string time = formatRecorderTime("%c", run.time);
    if (time.size() > MAX_TIME_TEXT)
        time.resize(MAX_TIME_TEXT);
    return format("%s, \"%.8s\", %d", time.c_str(), std::string(run.tag.begin(), run.tag.end()).c_str(),
                  static_cast<int>(run.number));
}

std::array<std::string, 4> fragmentRowTexts(const FragmentRow& row, uint32_t byteRate) {
    return {watermarkPositionText(row.begin, byteRate), watermarkPositionText(row.end, byteRate),
            watermarkPositionText(row.end - row.begin, byteRate), row.info};
}

} // namespace korvel
