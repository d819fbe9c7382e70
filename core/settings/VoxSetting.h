// "VOX recording": voice-activated start, a threshold on the input-level scale and a delay.
#pragma once

#include "settings/SettingItem.h"

namespace korvel {

class VoxSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    const VoxValues& values() const { return values_; }
    void setValues(const VoxValues& values) { values_ = values; }

    bool hasEditor() const override { return true; }
    int menuIndex() const override { return 3; }
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink& messages) override;
    // The threshold, then the delay.
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    int runEditor(EditorHost& host) override;
    std::string itemName() const override { return "VOX recording"; }

private:
    VoxValues values_;
};

} // namespace korvel
