// "Gain control": manual levels per channel (0.5 dB steps), automatic or adaptive.
#pragma once

#include "settings/SettingItem.h"

namespace korvel {

class GainSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    const GainValues& values() const { return values_; }
    void setValues(const GainValues& values) { values_ = values; }

    bool hasEditor() const override { return true; }
    int menuIndex() const override { return 4; }
    // "Adaptive" is taken away for a recorder without adaptive gain.
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink&) override {}
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    int runEditor(EditorHost& host) override;
    std::string itemName() const override { return "Gain control"; }

private:
    GainValues values_;
};

// The three bytes of opcodes 0x44 and 0x45.
void encodeGain(const GainValues& values, uint8_t bytes[3]);
GainValues decodeGain(const uint8_t bytes[3]);

} // namespace korvel
