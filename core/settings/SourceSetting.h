// "Signal source(s)": the channel count and the source of each channel.
#pragma once

#include "settings/SettingItem.h"

namespace korvel {

class SourceSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    const SourceValues& values() const { return values_; }
    void setValues(const SourceValues& values) { values_ = values; }

    bool hasEditor() const override { return true; }
    int menuIndex() const override { return 0; }
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    // Channels, then the source code (the right half cleared on the wire for mono).
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    int runEditor(EditorHost& host) override;
    std::string itemName() const override { return "Signal source(s)"; }

private:
    SourceValues values_;
};

} // namespace korvel
