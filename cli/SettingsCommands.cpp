// korvelctl settings: the settings list, its popup entries, double-click steps and editors.
#include "SettingsCommands.h"

#include "DateTimeArgs.h"
#include "SettingsSession.h"

#include "settings/Editors.h"
#include "settings/MenuTables.h"
#include "settings/PopupMenuState.h"
#include "settings/SettingChange.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace korvel::cli {
namespace {

std::string lowered(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The command that runs an item's editor here.
std::string editorCommand(RecorderSettings& settings, const SettingItem& item) {
    // Items are matched by address, so item must be one of these settings' own items. Anything
    // else is treated as a timer, numbered by the last character of its name; a name ending in 2
    // gives "korvelctl timer 2 set".
    if (&item == &settings.sources())
        return "korvelctl settings source";
    if (&item == &settings.vox())
        return "korvelctl settings vox";
    if (&item == &settings.gain())
        return "korvelctl settings gain";
    if (&item == &settings.loop())
        return "korvelctl settings loop";
    return "korvelctl timer " + item.itemName().substr(item.itemName().size() - 1) + " set";
}

// Lists the selectable entries except Setup, each quoted and separated by commas, for example "A",
// "B".
std::string entryList(const PopupMenuState& popup) {
    std::string list;
    for (const auto& entry : popup.entries())
        if (entry.selectable() && entry.commandId != CMD_SETUP)
            list += (list.empty() ? "\"" : ", \"") + entry.text + "\"";
    return list;
}

void runList(const GlobalOptions& options) {
    auto session = openSettings(options);
    printRows(*session.settings);
    std::cout << '\n';
    printMessages(*session.settings);
}

void runValidate(const GlobalOptions& options) {
    auto session = openSettings(options);
    printMessages(*session.settings);
}

void runSet(const GlobalOptions& options, const std::string& name, const std::string& entryText) {
    auto session = openSettings(options);
    RecorderSettings& settings = *session.settings;
    SettingItem& item = findItem(settings, name);
    const PopupMenuState popup = PopupMenuState::forItem(item);
    const auto* entry = popup.find(entryText);
    // Setup is checked before the removed and missing checks, so asking for it points to the
    // editor command instead of listing entries.
    if (entry && entry->commandId == CMD_SETUP)
        throw CommandError{"\"Setup...\" opens the editor of \"" + name + "\": use " +
                           editorCommand(settings, item)};
    if (!entry || entry->removed)
        throw CommandError{"\"" + name + "\" has no entry \"" + entryText + "\"; its entries are " +
                           entryList(popup)};
    // A greyed entry exists but is refused under the current settings, with a message different
    // from a missing one.
    if (entry->greyed)
        throw CommandError{"\"" + entryText + "\" is not available for \"" + name +
                           "\" with the current settings"};
    // The row and the validation messages are printed after the change so the user sees its
    // effect.
    changeByCommand(item, entry->commandId);
    printRow(item);
    printMessages(settings);
}

void runCycle(const GlobalOptions& options, const std::string& name) {
    auto session = openSettings(options);
    RecorderSettings& settings = *session.settings;
    SettingItem& item = findItem(settings, name);
    // Items with an editor have no double-click step, so cycling them is refused.
    if (item.hasEditor())
        throw CommandError{"\"" + name + "\" is changed in its editor: use " + editorCommand(settings, item)};
    changeByCycle(item);
    printRow(item);
    printMessages(settings);
}

SourceChoice sourceChoice(const std::string& text) {
    const std::string key = lowered(text);
    // The match ignores case and accepts a choice's whole text or its first word. "none" is
    // accepted explicitly as well.
    for (SourceChoice choice :
         {SourceChoice::None, SourceChoice::Internal, SourceChoice::External, SourceChoice::Line}) {
        const std::string name = lowered(sourceChoiceText(choice));
        if (key == name || key == name.substr(0, name.find(' ')))
            return choice;
    }
    if (key == "none")
        return SourceChoice::None;
    throw CommandError{"A source is one of: none, internal, external, line"};
}

// Neither --mono nor --stereo keeps the editor's current mode. The two flags exclude each other at
// parse time.
struct SourceArgs {
    bool mono = false;
    bool stereo = false;
    std::optional<std::string> left;
    std::optional<std::string> right;
};

void runSource(const GlobalOptions& options, const SourceArgs& args) {
    auto session = openSettings(options);
    ArgumentEditorHost host;
    // The host stands in for the dialog. It starts from the current values, applies only the
    // arguments given and returns DIALOG_OK as if confirmed; finishEditorChange calls it and
    // applies the result.
    host.sources = [&args](SourceValues& values) {
        SourceEditor editor = SourceEditor::open(values);
        if (args.mono || args.stereo)
            editor.mono = args.mono;
        if (args.left)
            editor.left = sourceChoice(*args.left);
        if (args.right)
            editor.right = sourceChoice(*args.right);
        values = editor.result();
        return DIALOG_OK;
    };
    finishEditorChange(*session.settings, session.settings->sources(), host);
}

struct VoxArgs {
    std::optional<int> threshold;
    std::optional<int> delay;
    bool off = false;
};

void runVox(const GlobalOptions& options, const VoxArgs& args) {
    auto session = openSettings(options);
    ArgumentEditorHost host;
    host.vox = [&args](VoxValues& values) {
        VoxEditor editor = VoxEditor::open(values);
        if (args.threshold)
            editor.threshold = *args.threshold;
        if (args.delay)
            editor.delay = *args.delay;
        // Without --off the editor's on() result is used, so a bare `vox` keeps its values and
        // switches VOX on.
        values = args.off ? editor.off() : editor.on();
        return DIALOG_OK;
    };
    finishEditorChange(*session.settings, session.settings->vox(), host);
}

struct GainArgs {
    bool manual = false;
    bool automatic = false;
    bool adaptive = false;
    std::optional<double> left;
    std::optional<double> right;
};

int8_t gainLevel(double dB) {
    // gainLevelFromDb gives no value for a level out of range or off the half-dB steps.
    if (const auto level = gainLevelFromDb(dB))
        return *level;
    throw CommandError{"A record level is -20.0 to 44.0 dB in steps of 0.5 dB"};
}

void runGain(const GlobalOptions& options, const GainArgs& args) {
    auto session = openSettings(options);
    Device& device = *session.device;
    ArgumentEditorHost host;
    host.gain = [&args, &device](GainValues& values) {
        const GainEditor editor(device, values);
        // Adaptive support is asked of the editor built for this device, so an unsupported mode is
        // refused before any value is changed.
        if (args.adaptive && !editor.adaptiveOffered())
            throw CommandError{"This recorder has no adaptive gain control"};
        // A left or right level implies manual mode; the parser already keeps levels away from
        // --auto and --adaptive.
        if (args.manual || args.left || args.right)
            values.mode = GAIN_MANUAL;
        if (args.automatic)
            values.mode = GAIN_AUTOMATIC;
        if (args.adaptive)
            values.mode = GAIN_ADAPTIVE;
        if (args.left)
            values.leftLevel = gainLevel(*args.left);
        if (args.right)
            values.rightLevel = gainLevel(*args.right);
        return DIALOG_OK;
    };
    finishEditorChange(*session.settings, session.settings->gain(), host);
}

struct LoopArgs {
    std::optional<std::string> length;
    bool off = false;
};

LoopEditor loopLength(const std::string& text) {
    const auto fields = numberFields(text, ':');
    // Exactly two fields within the limits are required. For example "1:30" gives 1 hour 30
    // minutes, while "24:00" or "1:30:00" is refused.
    if (!fields || fields->size() != 2 || (*fields)[0].value > LOOP_HOURS_MAX ||
        (*fields)[1].value > LOOP_MINUTES_MAX)
        throw CommandError{"The loop length is H:MM, at most 23:59"};
    LoopEditor editor;
    editor.hours = (*fields)[0].value;
    editor.minutes = (*fields)[1].value;
    return editor;
}

void runLoop(const GlobalOptions& options, const LoopArgs& args) {
    // The length is parsed before openSettings, so a bad length fails without connecting. With
    // --off, a default LoopEditor supplies off().
    const LoopEditor chosen = args.length ? loopLength(*args.length) : LoopEditor{};
    auto session = openSettings(options);
    ArgumentEditorHost host;
    host.loop = [&args, &chosen](LoopValues& values) {
        values = args.off ? chosen.off() : chosen.ok();
        return DIALOG_OK;
    };
    finishEditorChange(*session.settings, session.settings->loop(), host);
}

} // namespace

void addSettingsCommands(CLI::App& app, GlobalOptions& options) {
    auto* settings = app.add_subcommand("settings", "List the recorder's settings and change them");
    // Zero or one subcommand is allowed. The callback lists only when none was given, so `settings
    // set ...` does not also print the list.
    settings->require_subcommand(0, 1);
    settings->callback([&options, settings] {
        if (settings->get_subcommands().empty())
            runList(options);
    });

    settings->add_subcommand("validate", "Show only the validation messages")->callback([&options] {
        runValidate(options);
    });

    auto* set = settings->add_subcommand("set", "Choose an entry of a setting's popup menu");
    auto setName = std::make_shared<std::string>();
    auto setEntry = std::make_shared<std::string>();
    set->add_option("NAME", *setName, "the setting, e.g. \"Sample rate\"")->required();
    set->add_option("ENTRY", *setEntry, "the entry, e.g. \"44100 Hz\"")->required();
    set->callback([&options, setName, setEntry] { runSet(options, *setName, *setEntry); });

    auto* cycle = settings->add_subcommand("cycle", "Step a setting to its next value (the double-click)");
    auto cycleName = std::make_shared<std::string>();
    cycle->add_option("NAME", *cycleName, "the setting")->required();
    cycle->callback([&options, cycleName] { runCycle(options, *cycleName); });

    auto* source =
        settings->add_subcommand("source", "Choose the signal sources (the \"Select source\" editor)");
    auto sourceArgs = std::make_shared<SourceArgs>();
    auto* mono = source->add_flag("--mono", sourceArgs->mono, "only the left channel");
    source->add_flag("--stereo", sourceArgs->stereo, "both channels")->excludes(mono);
    source->add_option("--left", sourceArgs->left, "none, internal, external or line");
    source->add_option("--right", sourceArgs->right, "none, internal, external or line");
    source->callback([&options, sourceArgs] { runSource(options, *sourceArgs); });

    auto* vox = settings->add_subcommand("vox", "Set voice-activated recording (the \"VOX setting\" editor)");
    auto voxArgs = std::make_shared<VoxArgs>();
    auto* threshold =
        vox->add_option("--threshold", voxArgs->threshold, "the VOX threshold, 0 to 32767 (0: off)")
            ->check(CLI::Range(0, VOX_THRESHOLD_MAX));
    vox->add_option("--delay", voxArgs->delay, "the delay time in seconds, 10 to 59")
        ->check(CLI::Range(VOX_DELAY_MIN, VOX_DELAY_MAX));
    // --off excludes --threshold but not --delay, so a delay can still be set while switching off.
    vox->add_flag("--off", voxArgs->off, "switch VOX recording off")->excludes(threshold);
    vox->callback([&options, voxArgs] { runVox(options, *voxArgs); });

    auto* gain =
        settings->add_subcommand("gain", "Set the gain control (the \"Gain control settings\" editor)");
    auto gainArgs = std::make_shared<GainArgs>();
    auto* manual = gain->add_flag("--manual", gainArgs->manual, "manual levels");
    auto* automatic = gain->add_flag("--auto", gainArgs->automatic, "automatic gain control");
    auto* adaptive = gain->add_flag("--adaptive", gainArgs->adaptive, "adaptive gain control");
    // The three mode flags exclude each other pairwise.
    manual->excludes(automatic)->excludes(adaptive);
    automatic->excludes(adaptive);
    auto* left = gain->add_option("--left", gainArgs->left, "left record level in dB, -20.0 to 44.0");
    auto* right = gain->add_option("--right", gainArgs->right, "right record level in dB, -20.0 to 44.0");
    left->excludes(automatic)->excludes(adaptive);
    right->excludes(automatic)->excludes(adaptive);
    gain->callback([&options, gainArgs] { runGain(options, *gainArgs); });

    auto* loop = settings->add_subcommand("loop", "Set loop recording (the \"Loop recording\" editor)");
    auto loopArgs = std::make_shared<LoopArgs>();
    auto* length = loop->add_option("--length", loopArgs->length, "the ring's length, H:MM (0:00: off)");
    loop->add_flag("--off", loopArgs->off, "switch loop recording off")->excludes(length);
    loop->callback([&options, loopArgs] {
        // One of --length or --off is required; they exclude each other, so exactly one reaches
        // runLoop.
        if (!loopArgs->length && !loopArgs->off)
            throw CommandError{"Give --length H:MM or --off"};
        runLoop(options, *loopArgs);
    });

    // The timer, profile and clock commands are registered here as well, at the top level of the
    // app.
    addTimerCommands(app, options);
    addProfileCommands(app, options);
    addClockCommands(app, options);
}

} // namespace korvel::cli
