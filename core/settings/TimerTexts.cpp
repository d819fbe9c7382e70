/*
 * Turns timers into text and checks their timing rules. It converts week-day bits to and from
 * comma lists, finds the next start of a periodic timer, and finds overlaps of one-time timers. It
 * also builds the Value column text and the event-log summary of a raw record. DAYS fixes the
 * Monday-first order that both list functions share.
 */
#include "settings/TimerTexts.h"

#include "app/Bytes.h"
#include "app/Format.h"
#include "app/LocalText.h"
#include "device/DeviceClock.h"

namespace korvel {

namespace {
// Each entry pairs a bit number of the week-day mask with its untranslated name; Sunday's bit 0 is
// placed last.
const struct {
    unsigned bit;
    const char* name;
} DAYS[] = {{1, "mon"}, {2, "tue"}, {3, "wed"}, {4, "thu"}, {5, "fri"}, {6, "sat"}, {0, "sun"}};
} // namespace

std::string WeekDayList(uint8_t weekDays) {
    std::string list;
    for (const auto& day : DAYS) {
        if (weekDays & (1u << day.bit)) {
            if (!list.empty())
                list += ", ";
            // The shown name goes through localText(), while weekDaysFromList compares against the
            // untranslated DAYS names.
            list += localText(day.name);
        }
    }
    return list;
}

std::optional<uint8_t> weekDaysFromList(const std::string& list) {
    uint8_t days = 0;
    // The empty list, as WeekDayList writes no days.
    if (list.find_first_not_of(' ') == std::string::npos)
        return days;
    size_t begin = 0;
    // Using <= lets the piece after the last comma be read. A trailing comma leaves an empty final
    // piece, which matches no name and fails the whole list. For " mon , fri" the pieces are "mon"
    // and "fri", giving 0x22.
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos)
            end = list.size();
        std::string name = list.substr(begin, end - begin);
        // If the piece is all spaces, find_first_not_of gives npos and this erase empties it.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        bool known = false;
        for (const auto& day : DAYS) {
            if (name == day.name) {
                days |= static_cast<uint8_t>(1u << day.bit);
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
        begin = end + 1;
    }
    return days;
}

std::optional<int64_t> nearestStart(const TimerValues& timer, int64_t now) {
    if (!isPeriodic(timer.flags) || timer.period == 0 || now <= timer.start)
        return std::nullopt;
    // Counts the whole periods passed since the first start; one more gives a start strictly after
    // now. With start 1000, period 600 and now 2200, n is 2 and the result is 2800, not 2200.
    const int64_t n = (now - timer.start) / timer.period;
    return timer.start + (n + 1) * static_cast<int64_t>(timer.period);
}

bool timersOverlap(const TimerValues& a, const TimerValues& b) {
    if (!(a.flags & TIMER_ON) || !(b.flags & TIMER_ON) || !isOnce(a.flags) || !isOnce(b.flags))
        return false;
    const int64_t endA = a.start + a.duration;
    const int64_t endB = b.start + b.duration;
    // Touching counts: a recording ending at 2000 and another starting at 2000 overlap.
    return endA >= b.start && endB >= a.start;
}

std::string timerValueText(const TimerValues& timer, int64_t now) {
    if (!(timer.flags & TIMER_ON))
        return localText("Off");
    std::string text =
        formatLocalTime(localText(isOnce(timer.flags) ? "%x at %X" : "From %x at %X").c_str(), timer.start);
    // Duration 5400 s prints " for 1 h 30 m"; leftover seconds are dropped.
    text += localFormat(" for %u h %02u m", timer.duration / 3600, timer.duration % 3600 / 60);
    if (isPeriodic(timer.flags)) {
        // Period 90000 s prints ", repeat in 1 d 1 h 00 m".
        text += localFormat(", repeat in %u d %u h %02u m", timer.period / 86400, timer.period % 86400 / 3600,
                            timer.period % 3600 / 60);
        if (const auto next = nearestStart(timer, now))
            text += localText(", nearest start ") + formatLocalTime(localText("%x at %X").c_str(), *next);
    } else if (isWeekly(timer.flags) && (timer.weekDays & WEEK_DAYS_ALL)) {
        text += localFormat(", repeat on %s", WeekDayList(timer.weekDays).c_str());
    }
    return text;
}

// Reads the raw bytes rather than decoding them. A record with both kind bits therefore lists both
// "periodic" and "weekly", and the start is formatted straight from the recorder clock value.
std::string TimerSummaryText(const TimerRecord& record) {
    std::string text = format("Timer %u: ", record[0] + 1u);
    const uint8_t flags = record[1];
    if (!(flags & TIMER_ON))
        return text + "Off";
    if (flags & TIMER_PRIORITY)
        text += "priority, ";
    if (flags & TIMER_PERIODIC)
        text += "periodic, ";
    if (flags & TIMER_WEEKLY)
        text += "weekly, ";
    text += "start: ";
    text += formatRecorderTime("%c", getLe32(record.data() + 4));
    text += format(", duration: %u s", getLe32(record.data() + 8));
    if (flags & TIMER_PERIODIC)
        text += format(", period: %u s", getLe32(record.data() + 12));
    if (flags & TIMER_WEEKLY)
        text += ", days: " + WeekDayList(record[2]);
    return text;
}

} // namespace korvel
