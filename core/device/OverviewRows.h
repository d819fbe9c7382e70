// What the Overview page shows of the connected recorder: two groups of rows (memory, and the
// recorder's serial number and firmware), their values as texts, and the advice to format fully.
#pragma once

#include "device/Device.h"

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

inline constexpr std::array<const char*, 2> OVERVIEW_GROUPS = {"Memory state", "Miscellaneous"};

enum OverviewRowIndex : int {
    ROW_TOTAL_MEMORY,
    ROW_FREE_MEMORY,
    ROW_USED_MEMORY,
    ROW_RECORD_TIME,
    ROW_SERIAL_NUMBER,
    ROW_FIRMWARE_VERSION,
    OVERVIEW_ROW_COUNT
};

struct OverviewRow {
    int group; // index into OVERVIEW_GROUPS; also the row's image
    const char* parameter;
};

inline constexpr std::array<OverviewRow, OVERVIEW_ROW_COUNT> OVERVIEW_ROWS = {{
    {0, "Total memory, KB"},
    {0, "Free memory, KB"},
    {0, "Used memory, KB"},
    {0, "Maximum record time, h:m:s"},
    {1, "Serial number"},
    {1, "Firmware version"},
}};

// Shown under the list while the recorder's status word asks for it.
inline constexpr char FULL_FORMAT_ADVICE[] = "Full formatting is recomended!";
inline constexpr uint16_t STATUS_FULL_FORMAT_ADVISED = 0x8000;

inline bool fullFormatAdvised(uint16_t statusWord) {
    return (statusWord & STATUS_FULL_FORMAT_ADVISED) != 0;
}

// The memory rows' values: capacity, free and used in KB, and the record time the free bytes hold
// (recordSeconds as RecordSeconds gives it, UNKNOWN_SECONDS when it cannot be computed).
std::array<std::string, 4> memoryRowValues(const MemoryState& memory, uint32_t recordSeconds);

// Where the Overview page's commands remember their files: the public key written last and the
// recording checked for watermarks last.
inline constexpr char TAB_COMMON_SECTION[] = "TabCommon";
inline constexpr char OVERVIEW_COLUMNS_SECTION[] = "TabCommon\\PropList";
inline constexpr char PUB_KEY_DIR_VALUE[] = "PubKeyDir";
inline constexpr char AUDIO_DIR_VALUE[] = "AudioDir";
// The name the public-key export proposes.
inline constexpr char PUBLIC_KEY_FILE_NAME[] = "PublicKey.key";

// "%d" of the serial number.
std::string serialNumberText(uint16_t serial);

} // namespace korvel
