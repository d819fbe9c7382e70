// "Recording format": A-Law, Mu-Law, PCM-16 or PCM-24.
#pragma once

#include "settings/SettingItem.h"

#include <cstdint>

namespace korvel {

enum : uint16_t { FORMAT_ALAW = 0, FORMAT_MULAW = 1, FORMAT_PCM16 = 2, FORMAT_PCM24 = 3 };

// "A-Law", "Mu-Law", "PCM-16", "PCM-24", or "Unknown format".
const char* formatName(uint16_t format);

class FormatSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    uint16_t format() const { return format_; }
    void setFormat(uint16_t format) { format_ = format; }

    bool hasEditor() const override { return false; }
    int menuIndex() const override { return 2; }
    // Greys the formats the current rate cannot be recorded in.
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    // The next format the current rate allows, back to A-Law after the last one.
    void cycleValue() override;
    std::string itemName() const override { return "Recording format"; }

private:
    uint16_t format_ = 0;
};

} // namespace korvel
