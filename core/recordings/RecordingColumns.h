// The seven columns of the recordings list and the texts of their cells.
#pragma once

#include "recordings/RecordingEntry.h"

#include <string>

namespace korvel {

enum RecordingColumn : int {
    COLUMN_NAME = 0,
    COLUMN_SIZE = 1,
    COLUMN_CREATED = 2,
    COLUMN_MODE = 3,
    COLUMN_SUMMARY = 4,
    COLUMN_DURATION = 5,
    COLUMN_SOURCE = 6,
};

inline constexpr int RECORDING_COLUMN_COUNT = 7;

// The column titles, in column order.
extern const char* const RECORDING_COLUMN_TITLES[RECORDING_COLUMN_COUNT];

// The text of one cell. A row without audio details shows only the first three columns.
std::string FormatColumn(int column, const RecordingEntry& entry);

// Local date and time of a file time in the fixed English "%c" form; empty when it cannot.
std::string formatFileTime(uint64_t fileTime);

} // namespace korvel
