/*
 * One of the five timer rows. It keeps the timer's values, switches the on bit from the menu and
 * the editor, and checks the values against the recorder's free memory and clock through device().
 * It moves them to and from the recorder as one encoded record keyed by the row's index.
 */
#include "settings/TimerSetting.h"

#include "app/Format.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/RecordSeconds.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"
#include "settings/TimerTexts.h"

namespace korvel {

// Only the command matching the current state is greyed, so an on timer offers only Off and an off
// timer only On.
void TimerSetting::prepareMenu(MenuModel& menu) const {
    menu.grey((values_.flags & TIMER_ON) ? CMD_TIMER_ON : CMD_TIMER_OFF, true);
}

void TimerSetting::applyCommand(int commandId) {
    if (commandId == CMD_TIMER_ON)
        values_.flags |= TIMER_ON;
    else if (commandId == CMD_TIMER_OFF)
        values_.flags &= static_cast<uint8_t>(~TIMER_ON);
}

// An off timer is never checked. Messages add up, so one timer can get both a space message and a
// period message.
void TimerSetting::validate(MessageSink& messages) {
    if (!(values_.flags & TIMER_ON))
        return;
    if (values_.duration == 0) {
        addMessage(messages, this, "Invalid duration");
    } else if (device().isOpen()) {
        // The free memory converted to recording seconds; when that comes back unknown, no space
        // message is given.
        const uint32_t s = settings().RecordSeconds(device().memoryState().free);
        if (s != UNKNOWN_SECONDS && s < values_.duration)
            addMessage(messages, this, "insufficient free space for this duration");
    }
    // Periodic and weekly timers skip the start-time check. For periodic ones the period must
    // exceed the duration, so duration 3600 with period 3600 is reported.
    if (isPeriodic(values_.flags)) {
        if (values_.duration >= values_.period)
            addMessage(messages, this, "Repeat period less duration");
        return;
    }
    if (isWeekly(values_.flags))
        return;
    if (device().Now() >= values_.start)
        addMessage(messages, this, "Start time has already passed");
}

bool TimerSetting::needsTimeRefresh() const {
    return (values_.flags & TIMER_ON) && isPeriodic(values_.flags);
}

void TimerSetting::writeToDevice() {
    // The record carries index_ in byte 0, which tells the recorder which of its timers to
    // replace.
    const TimerRecord record = encodeTimerRecord(index_, values_);
    device().Command(op::TIMER_WRITE, record.data(), static_cast<uint32_t>(record.size()));
}

void TimerSetting::readFromDevice() {
    TimerRecord record{};
    // Sends the one index byte and receives the 16-byte record back.
    device().Exchange(op::TIMER_READ, &index_, 1, record.data(), static_cast<uint32_t>(record.size()));
    values_ = decodeTimerRecord(record);
}

std::string TimerSetting::formatValue() const {
    return timerValueText(values_, device().Now());
}

// The editor works on a copy. Cancel leaves values_ untouched, and TIMER_DIALOG_OFF clears only
// the on bit, keeping the rest of the stored timer.
int TimerSetting::runEditor(EditorHost& host) {
    TimerValues edited = values_;
    const int result = host.editTimer(itemName(), edited);
    if (result == DIALOG_OK) {
        values_ = edited;
        values_.flags |= TIMER_ON;
    } else if (result == TIMER_DIALOG_OFF) {
        values_.flags &= static_cast<uint8_t>(~TIMER_ON);
    }
    return result;
}

std::string TimerSetting::itemName() const {
    // index_ is zero-based, so index 0 shows "Timer 1".
    return format("Timer %u", index_ + 1u);
}

} // namespace korvel
