/*
 * Connects to the recorder, reads its clock and then every setting, and prints setting rows and
 * validation messages for the settings commands. openSettings calls connectWithClock before
 * reading the settings, so each timer and its checks count from the recorder's time. findItem and
 * finishEditorChange work on the RecorderSettings that openSettings returns. finishEditorChange
 * prints only when changeByEditor returns true.
 */
#include "SettingsSession.h"

#include "settings/SettingChange.h"

#include <iostream>

namespace korvel::cli {

std::unique_ptr<Device> connectWithClock(const GlobalOptions& options) {
    auto device = connectRecorder(options);
    // The timers and their checks count from the recorder's clock, not the PC's.
    device->GetTime();
    return device;
}

SettingsSession openSettings(const GlobalOptions& options) {
    SettingsSession session;
    session.device = connectWithClock(options);
    session.settings = std::make_unique<RecorderSettings>(*session.device);
    session.settings->readAllSettings();
    return session;
}

void printRow(const SettingItem& item) {
    std::cout << item.itemName() << '\t' << item.formatValue() << '\n';
}

void printRows(const RecorderSettings& settings) {
    for (const SettingsRow& row : settings.displayRows())
        printRow(*row.item);
}

void printMessages(RecorderSettings& settings) {
    MessageList messages;
    settings.ValidationPass(messages);
    for (const auto& message : messages.messages())
        std::cout << message.text << '\n';
}

// The lookup comes first. On a miss, every displayed row's name is quoted and joined with ", "
// (for example "A", "B") so the error can list the valid names.
SettingItem& findItem(const RecorderSettings& settings, const std::string& name) {
    if (SettingItem* item = settings.findItem(name))
        return *item;
    std::string names;
    for (const SettingsRow& row : settings.displayRows())
        names += (names.empty() ? "" : ", ") + ("\"" + row.item->itemName() + "\"");
    throw CommandError{"There is no setting \"" + name + "\"; the settings are " + names};
}

void finishEditorChange(RecorderSettings& settings, SettingItem& item, EditorHost& host) {
    if (!changeByEditor(item, host))
        return;
    printRow(item);
    printMessages(settings);
}

} // namespace korvel::cli
