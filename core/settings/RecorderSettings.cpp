/*
 * Builds the recorder's items, links them into a registry and a display-row list, and runs reads,
 * validation and recording-time queries over them. Registration prepends to the registry but
 * appends to the rows, so the two run in opposite orders. Validation resets every item's error
 * flag, lets each item add messages, then compares every pair of timers.
 */
#include "settings/RecorderSettings.h"

#include "app/LocalText.h"
#include "settings/RecordSeconds.h"
#include "settings/TimerTexts.h"

namespace korvel {

RecorderSettings::RecorderSettings(Device& device) : device_(device) {
    for (int i = 0; i < TIMER_COUNT; ++i)
        timers_[static_cast<size_t>(i)] = std::make_unique<TimerSetting>(*this, static_cast<uint8_t>(i));
    for (SettingItem* item : std::initializer_list<SettingItem*>{&sources_, &rate_, &format_, &vox_, &gain_,
                                                                 &loop_, &monitoring_, &watermarks_})
        registerItem(*item, 0);
    for (auto& timer : timers_)
        registerItem(*timer, 1);
    registerItem(button_, 2);
    registerItem(leds_, 2);
}

void RecorderSettings::registerItem(SettingItem& item, int group) {
    item.next = registry_;
    registry_ = &item;
    rows_.push_back({group, &item});
}

std::vector<SettingItem*> RecorderSettings::registryOrder() const {
    std::vector<SettingItem*> items;
    for (SettingItem* item = registry_; item; item = item->next)
        items.push_back(item);
    return items;
}

SettingItem* RecorderSettings::findItem(const std::string& name) const {
    for (const SettingsRow& row : rows_)
        if (row.item->itemName() == name)
            return row.item;
    return nullptr;
}

void RecorderSettings::readAllSettings() {
    for (SettingItem* item = registry_; item; item = item->next)
        item->readFromDevice();
}

void RecorderSettings::readRecordingParameters() {
    sources_.readFromDevice();
    rate_.readFromDevice();
    format_.readFromDevice();
}

void RecorderSettings::ValidationPass(MessageSink& messages) {
    messages.clear();
    for (SettingItem* item = registry_; item; item = item->next) {
        // Cleared first so a mark from an earlier pass does not outlive a corrected value;
        // addMessage sets it again.
        item->hasError = false;
        item->validate(messages);
    }
    for (int a = 0; a < TIMER_COUNT; ++a) {
        // Each pair is checked once; the message names timer a and reports b + 1, e.g. a = 0, b =
        // 2 reports "Overlapped by timer 3", while timer b is only flagged.
        for (int b = a + 1; b < TIMER_COUNT; ++b) {
            TimerSetting& first = timer(a);
            TimerSetting& second = timer(b);
            if (timersOverlap(first.values(), second.values())) {
                addMessage(messages, &first, "Overlapped by timer %u", second.index() + 1u);
                second.hasError = true;
            }
        }
    }
    if (messages.empty())
        messages.add(localText("No errors"), nullptr);
}

std::vector<SettingItem*> RecorderSettings::timeDependentItems() const {
    std::vector<SettingItem*> items;
    for (const SettingsRow& row : rows_)
        if (row.item->needsTimeRefresh())
            items.push_back(row.item);
    return items;
}

uint32_t RecorderSettings::RecordSeconds(uint64_t bytes) const {
    return recordSeconds(bytes, format_.format(), sources_.values().channels, rate_.rate());
}

} // namespace korvel
