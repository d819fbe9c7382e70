// The recorder's settings as the program mirrors them: one item per row of the settings list, the
// registry in which they are read and checked, and the validation pass.
#pragma once

#include "settings/ButtonSetting.h"
#include "settings/FormatSetting.h"
#include "settings/GainSetting.h"
#include "settings/LoopSetting.h"
#include "settings/SampleRateSetting.h"
#include "settings/SourceSetting.h"
#include "settings/SwitchSetting.h"
#include "settings/TimerSetting.h"
#include "settings/VoxSetting.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class Device;

// The settings list's groups, in display order.
inline constexpr const char* SETTINGS_GROUPS[] = {"Recording settings", "Sheduled recording sessions",
                                                  "Miscellaneous"};

struct SettingsRow {
    int group; // index into SETTINGS_GROUPS
    SettingItem* item;
};

class RecorderSettings {
public:
    // Every value starts at zero. The items are registered in display order, each in front of the
    // ones before it, so the registry runs from "LEDs status" back to "Signal source(s)".
    explicit RecorderSettings(Device& device);
    RecorderSettings(const RecorderSettings&) = delete;
    RecorderSettings& operator=(const RecorderSettings&) = delete;

    Device& device() const { return device_; }

    SourceSetting& sources() { return sources_; }
    SampleRateSetting& rate() { return rate_; }
    FormatSetting& format() { return format_; }
    VoxSetting& vox() { return vox_; }
    GainSetting& gain() { return gain_; }
    LoopSetting& loop() { return loop_; }
    SwitchSetting& monitoring() { return monitoring_; }
    SwitchSetting& watermarks() { return watermarks_; }
    SwitchSetting& leds() { return leds_; }
    ButtonSetting& button() { return button_; }
    TimerSetting& timer(int index) { return *timers_.at(static_cast<size_t>(index)); }
    const SourceSetting& sources() const { return sources_; }
    const SampleRateSetting& rate() const { return rate_; }
    const FormatSetting& format() const { return format_; }

    // The rows of the settings list: sources ... watermarks, Timer 1-5, button, LEDs.
    const std::vector<SettingsRow>& displayRows() const { return rows_; }
    SettingItem* firstRegistered() const { return registry_; }
    std::vector<SettingItem*> registryOrder() const;
    // The item whose itemName is name; nullptr when there is none.
    SettingItem* findItem(const std::string& name) const;

    // readFromDevice of every item in registry order; a link failure stops it there.
    void readAllSettings();
    // Reads only what RecordSeconds depends on: sources, rate and format.
    void readRecordingParameters();
    // Checks every item in registry order, then the one-time timers against each other; adds
    // "No errors" when nothing was found.
    void ValidationPass(MessageSink& messages);
    // The items whose text moves on with the recorder's clock (periodic timers that are on).
    std::vector<SettingItem*> timeDependentItems() const;

    // The recording time the bytes hold with the current format, channel count and rate.
    uint32_t RecordSeconds(uint64_t bytes) const;

private:
    void registerItem(SettingItem& item, int group);

    Device& device_;
    SourceSetting sources_{*this};
    SampleRateSetting rate_{*this};
    FormatSetting format_{*this};
    VoxSetting vox_{*this};
    GainSetting gain_{*this};
    LoopSetting loop_{*this};
    SwitchSetting monitoring_{*this, SwitchSetting::MONITORING};
    SwitchSetting watermarks_{*this, SwitchSetting::WATERMARKS};
    SwitchSetting leds_{*this, SwitchSetting::LEDS};
    ButtonSetting button_{*this};
    std::array<std::unique_ptr<TimerSetting>, TIMER_COUNT> timers_;
    SettingItem* registry_ = nullptr;
    std::vector<SettingsRow> rows_;
};

} // namespace korvel
