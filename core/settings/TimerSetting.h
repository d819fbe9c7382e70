// "Timer 1" ... "Timer 5": a recording the recorder starts by itself, once, periodically or weekly.
#pragma once

#include "settings/SettingItem.h"
#include "settings/TimerRecord.h"

namespace korvel {

class TimerSetting final : public SettingItem {
public:
    TimerSetting(RecorderSettings& owner, uint8_t index) : SettingItem(owner), index_(index) {}

    uint8_t index() const { return index_; }
    const TimerValues& values() const { return values_; }
    void setValues(const TimerValues& values) { values_ = values; }

    bool hasEditor() const override { return true; }
    int menuIndex() const override { return 11; }
    // Greys the entry of the current state.
    void prepareMenu(MenuModel& menu) const override;
    // "On" and "Off" switch bit 0 only.
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    // A periodic timer that is on shows its next start, which moves on with the recorder's clock.
    bool needsTimeRefresh() const override;
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    // OK takes all the editor's fields and switches the timer on; "Off" only switches it off.
    int runEditor(EditorHost& host) override;
    std::string itemName() const override;

private:
    uint8_t index_;
    TimerValues values_;
};

} // namespace korvel
