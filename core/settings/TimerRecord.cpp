/*
 * Converts a timer between its editor values and the 16-byte link record, turning the start
 * between PC time and the recorder clock on the way.
 */
#include "settings/TimerRecord.h"

#include "app/Bytes.h"
#include "device/DeviceClock.h"

namespace korvel {

TimerRecord encodeTimerRecord(uint8_t index, const TimerValues& timer) {
    TimerRecord record{};
    record[0] = index;
    record[1] = timer.flags;
    record[2] = timer.weekDays;
    record[3] = 0;
    putLe32(record.data() + 4, pcTimeToRecorder(timer.start));
    putLe32(record.data() + 8, timer.duration);
    putLe32(record.data() + 12, timer.period);
    return record;
}

// The index byte is not read back, so the returned values carry no index.
TimerValues decodeTimerRecord(const TimerRecord& record) {
    TimerValues timer;
    timer.flags = record[1];
    timer.weekDays = record[2];
    timer.start = recorderToPcTime(getLe32(record.data() + 4));
    timer.duration = getLe32(record.data() + 8);
    timer.period = getLe32(record.data() + 12);
    return timer;
}

} // namespace korvel
