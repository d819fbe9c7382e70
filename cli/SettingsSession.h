// A connected recorder with its settings read, as the Settings page holds them, and the ways the
// settings commands print them.
#pragma once

#include "Session.h"

#include "settings/EditorHost.h"
#include "settings/RecorderSettings.h"

#include <functional>
#include <memory>

namespace korvel::cli {

struct SettingsSession {
    std::unique_ptr<Device> device;
    std::unique_ptr<RecorderSettings> settings;
};

// Connects and reads the recorder's clock, as the Settings page does on connection before anything
// else.
std::unique_ptr<Device> connectWithClock(const GlobalOptions& options);
// Connects, reads the recorder's clock and then every setting.
SettingsSession openSettings(const GlobalOptions& options);

// "name<TAB>value" for one row.
void printRow(const SettingItem& item);
// Every row in display order.
void printRows(const RecorderSettings& settings);
// The validation pass's messages, one per line ("No errors" when there are none).
void printMessages(RecorderSettings& settings);

// An item by its name as the settings list shows it; CommandError when there is none.
SettingItem& findItem(const RecorderSettings& settings, const std::string& name);

// Writes a change made through an editor, then prints the row and the messages.
void finishEditorChange(RecorderSettings& settings, SettingItem& item, EditorHost& host);

// An editor host whose editors are filled in from the command line's arguments. Kinds without a
// function cancel.
struct ArgumentEditorHost final : EditorHost {
    std::function<int(SourceValues&)> sources;
    std::function<int(VoxValues&)> vox;
    std::function<int(GainValues&)> gain;
    std::function<int(LoopValues&)> loop;
    std::function<int(TimerValues&)> timer;

    int editSources(SourceValues& values) override { return sources ? sources(values) : DIALOG_CANCEL; }
    int editVox(VoxValues& values) override { return vox ? vox(values) : DIALOG_CANCEL; }
    int editGain(GainValues& values) override { return gain ? gain(values) : DIALOG_CANCEL; }
    int editLoop(LoopValues& values) override { return loop ? loop(values) : DIALOG_CANCEL; }
    int editTimer(const std::string&, TimerValues& values) override {
        return timer ? timer(values) : DIALOG_CANCEL;
    }
};

} // namespace korvel::cli
