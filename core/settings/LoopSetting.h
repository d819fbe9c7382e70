// "Loop recording": the length of the ring in seconds, 0 for off.
#pragma once

#include "settings/SettingItem.h"

namespace korvel {

class LoopSetting final : public SettingItem {
public:
    using SettingItem::SettingItem;

    uint32_t length() const { return length_; }
    void setLength(uint32_t length) { length_ = length; }

    bool hasEditor() const override { return true; }
    int menuIndex() const override { return 5; }
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    // Free space and the largest ring file against the length.
    void validate(MessageSink& messages) override;
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override;
    int runEditor(EditorHost& host) override;
    std::string itemName() const override { return "Loop recording"; }

private:
    uint32_t length_ = 0;
};

} // namespace korvel
