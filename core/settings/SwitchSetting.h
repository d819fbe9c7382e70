// The on/off items: "Real-time monitoring", "Watermarks" and "LEDs status".
#pragma once

#include "app/LocalText.h"
#include "settings/SettingItem.h"

#include <cstdint>

namespace korvel {

class SwitchSetting final : public SettingItem {
public:
    struct Kind {
        const char* name;
        int menuIndex;
        uint8_t readOpcode;
        uint8_t writeOpcode;
        int onCommand;
        int offCommand;
        uint32_t requiredCapability; // 0: always on the link
    };
    static const Kind MONITORING;
    static const Kind WATERMARKS;
    static const Kind LEDS;

    SwitchSetting(RecorderSettings& owner, const Kind& kind) : SettingItem(owner), kind_(kind) {}

    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }

    bool hasEditor() const override { return false; }
    int menuIndex() const override { return kind_.menuIndex; }
    // Greys the entry of the current state.
    void prepareMenu(MenuModel& menu) const override;
    void applyCommand(int commandId) override;
    void validate(MessageSink&) override {}
    // Without the required capability nothing is sent and the value reads as off.
    void writeToDevice() override;
    void readFromDevice() override;
    std::string formatValue() const override { return localText(on_ ? "On" : "Off"); }
    void cycleValue() override { on_ = !on_; }
    std::string itemName() const override { return kind_.name; }

private:
    bool offered() const;

    const Kind& kind_;
    bool on_ = false;
};

} // namespace korvel
