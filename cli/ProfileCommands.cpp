// korvelctl profile: save the recorder's settings into a profile, or load one.
#include "SettingsCommands.h"
#include "SettingsSession.h"

#include "settings/Profiles.h"

#include <iostream>

namespace korvel::cli {
namespace {

// Comma-separated offered slots, each as its number and quoted text, for the error message.
std::string slotList(ProfileMode mode) {
    std::string list;
    for (ProfileSlot slot : offeredProfileSlots(mode))
        list += (list.empty() ? "" : ", ") + std::to_string(slot) + " \"" + PROFILE_SLOT_TEXTS[slot] + "\"";
    return list;
}

// The text is resolved by findProfileSlot among the slots of this mode; a miss lists what may be
// chosen.
ProfileSlot slotOf(const std::string& text, ProfileMode mode) {
    if (const auto slot = findProfileSlot(text, mode))
        return *slot;
    throw CommandError{"No such profile \"" + text + "\"; choose " + slotList(mode)};
}

void runSave(const GlobalOptions& options, const std::string& text) {
    // The slot is resolved before connecting, so a bad name never opens the recorder.
    const ProfileSlot slot = slotOf(text, ProfileMode::Save);
    auto device = connectRecorder(options);
    saveProfile(*device, slot);
    std::cout << "Settings saved to " << PROFILE_SLOT_TEXTS[slot] << '\n';
}

void runLoad(const GlobalOptions& options, const std::string& text) {
    const ProfileSlot slot = slotOf(text, ProfileMode::Load);
    // The loaded settings are printed as rows, then a blank line, then the settings' messages.
    auto device = connectWithClock(options);
    RecorderSettings settings(*device);
    loadProfile(settings, slot);
    printRows(settings);
    std::cout << '\n';
    printMessages(settings);
}

} // namespace

void addProfileCommands(CLI::App& app, GlobalOptions& options) {
    auto* profile = app.add_subcommand("profile", "Save the settings into a profile or load one");
    // Exactly one of save or load must be given.
    profile->require_subcommand(1);
    auto* save = profile->add_subcommand("save", "Save the current settings into Profile 1, 2 or 3");
    auto saveSlot = std::make_shared<std::string>();
    save->add_option("SLOT", *saveSlot, "1, 2, 3 or its text (\"Profile 1\" ...)")->required();
    save->callback([&options, saveSlot] { runSave(options, *saveSlot); });

    auto* load =
        profile->add_subcommand("load", "Load a profile (0: the default settings) and show the result");
    auto loadSlot = std::make_shared<std::string>();
    // The slot text is checked later by slotOf, not by CLI11.
    load->add_option("SLOT", *loadSlot, "0, 1, 2, 3 or its text (\"Default settings\", \"Profile 1\" ...)")
        ->required();
    load->callback([&options, loadSlot] { runLoad(options, *loadSlot); });
}

} // namespace korvel::cli
