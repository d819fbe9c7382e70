/*
 * Turns a recorder's memory state and record time into the four memory rows' texts, and a serial
 * number into its decimal text.
 */
#include "device/OverviewRows.h"

#include "app/Format.h"
#include "app/NumberText.h"
#include "settings/RecordSeconds.h"

namespace korvel {

std::array<std::string, 4> memoryRowValues(const MemoryState& memory, uint32_t recordSeconds) {
    return {formatKilobytes(memory.capacity), formatKilobytes(memory.free), formatKilobytes(memory.used),
            formatRecordTime(recordSeconds)};
}

std::string serialNumberText(uint16_t serial) {
    return format("%d", static_cast<int>(serial));
}

} // namespace korvel
