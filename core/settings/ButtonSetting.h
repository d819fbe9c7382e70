// "Multi-function button": disabled, playback or erase.
#pragma once

#include "settings/SettingItem.h"

#include <cstdint>

namespace korvel {

// The mode is a raw byte, so a value above 2 from the recorder survives until validate flags it.
class ButtonSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    uint8_t mode() const { return mode_; }
    void setMode(uint8_t mode) { mode_ = mode; }

    bool hasEditor() const override { return false; }
    // Selects popup 10 of the settings menu, the Disabled/Playback/Erase entries.
    int menuIndex() const override { return 10; }
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    void writeToDevice() override;
    // The mode is kept as received, known or not.
    void readFromDevice() override;
    std::string formatValue() const override;
    // Steps 0→1→2→0; any value above 2 also restarts at 0.
    void cycleValue() override { mode_ = mode_ < 2 ? static_cast<uint8_t>(mode_ + 1) : 0; }
    std::string itemName() const override { return "Multi-function button"; }

private:
    uint8_t mode_ = 0;
};

} // namespace korvel
