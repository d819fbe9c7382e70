// "Sample rate" in Hz.
#pragma once

#include "settings/SettingItem.h"

#include <cstdint>

namespace korvel {

class SampleRateSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    uint32_t rate() const { return rate_; }
    void setRate(uint32_t rate) { rate_ = rate; }

    bool hasEditor() const override { return false; }
    int menuIndex() const override { return 1; }
    // Greys the rates the current format cannot record with.
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    // The next rate the current format allows, back to 8000 Hz after the last one.
    void cycleValue() override;
    std::string itemName() const override { return "Sample rate"; }

private:
    uint32_t rate_ = 0;
};

} // namespace korvel
