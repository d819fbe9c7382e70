// The fragment list of a watermark check: the runs and the stretches between them, as rows of texts.
#pragma once

#include "analysis/WatermarkScanner.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

inline constexpr char WATERMARKS_NOT_FOUND[] = "Watermarks not found";
inline constexpr char BEGIN_OF_RECORD_LOOP[] = "Begin of record loop";
inline constexpr char CONTINUE_OF_RECORD_LOOP[] = "Continue of record loop";

// The column headers of the fragment list.
inline constexpr std::array<const char*, 4> FRAGMENT_COLUMNS = {"Begin", "End", "Duration", "Info"};

// What a row's stretch holds: an unbroken chain of watermarks, none, or the place where a loop
// recording's ring wrapped (no loss).
enum class FragmentKind { Missing, Watermarked, LoopWrap };

struct FragmentRow {
    uint32_t begin = 0; // data bytes
    uint32_t end = 0;
    std::string info;
    FragmentKind kind = FragmentKind::Missing;
};

// The rows for the closed runs of a scan: a single "Watermarks not found" row when there are none;
// otherwise every run, with a row for each stretch before a run and a last one after the final run
// when more than a block of audio remains. loopStart is -1 unless the file is a loop recording.
std::vector<FragmentRow> fragmentRows(const WatermarkRun* runs, uint32_t runCount, uint32_t dataSize,
                                      uint32_t blockSize, int32_t loopStart);

// "%02u:%02u:%02u.%03u" of a byte position in audio of byteRate bytes per second, to the nearest
// millisecond.
std::string watermarkPositionText(uint32_t position, uint32_t byteRate);

// The Info text of a run: its first block's time (as UTC, "%c"), tag and number.
std::string watermarkRunInfo(const WatermarkRun& run);

// Begin, End, Duration and Info of a row.
std::array<std::string, 4> fragmentRowTexts(const FragmentRow& row, uint32_t byteRate);

} // namespace korvel
