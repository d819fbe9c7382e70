// korvelctl timer: show a timer, switch it on or off, and set it (the "Timer Setup" editor).
#include "DateTimeArgs.h"
#include "SettingsCommands.h"
#include "SettingsSession.h"

#include "settings/MenuTables.h"
#include "settings/PopupMenuState.h"
#include "settings/SettingChange.h"
#include "settings/TimerEditor.h"
#include "settings/TimerTexts.h"

#include <iostream>

namespace korvel::cli {
namespace {

// The parsed arguments of "timer" and its subcommands. number is 1-based, and period and days stay
// empty unless they are given.
struct TimerArgs {
    int number = 1;
    bool once = false;
    bool periodic = false;
    bool weekly = false;
    std::string start;
    std::string duration;
    std::optional<std::string> period;
    std::optional<std::string> days;
    bool priority = false;
};

// Maps the 1-based number from the command line to the settings' 0-based index, so timer 3 is
// timer(2).
TimerSetting& timerItem(RecorderSettings& settings, int number) {
    return settings.timer(number - 1);
}

void runShow(const GlobalOptions& options, int number) {
    auto session = openSettings(options);
    printRow(timerItem(*session.settings, number));
}

void runSwitch(const GlobalOptions& options, int number, int commandId) {
    auto session = openSettings(options);
    TimerSetting& item = timerItem(*session.settings, number);
    // The popup greys the state the timer is already in: then there is nothing to write.
    if (PopupMenuState::forItem(item).findCommand(commandId)->selectable())
        changeByCommand(item, commandId);
    printRow(item);
    printMessages(*session.settings);
}

// Only the upper bound is checked here.
void checkRange(int value, int max, const char* what) {
    if (value > max)
        throw CommandError{std::string(what) + " can be at most " + std::to_string(max)};
}

// The editor's fields from the arguments; what they leave out stays as the editor opened it.
TimerValues editedTimer(const TimerArgs& args, const TimerValues& current, uint32_t capabilities) {
    TimerEditor editor = TimerEditor::open(current, capabilities);
    // Without weekly timers the editor hides "Weekly" and the days, yet a timer read as weekly opens
    // with them selected: it stays weekly with its days, which cannot be changed.
    const bool keepsWeekly = args.weekly && editor.type == TimerType::Weekly && !args.days;
    // For example, --weekly alone passes on a recorder without weekly timers when the timer
    // already reads as weekly. Any --days, or --weekly on a timer that is not weekly, fails there.
    if ((args.weekly || args.days) && !editor.weeklyOffered && !keepsWeekly)
        throw CommandError{"This recorder has no weekly timers"};
    // By this point exactly one kind flag is set, because the flags exclude each other and the set
    // callback requires one. The final Once therefore stands for --once.
    editor.type = args.periodic ? TimerType::Periodic : args.weekly ? TimerType::Weekly : TimerType::Once;
    editor.ignoreRecordSwitch = args.priority;

    editor.showTime(localTimeOf(parseDateTime(args.start)));

    const DurationArg duration = parseDuration(args.duration, false);
    checkRange(duration.hours, TIMER_DURATION_HOURS_MAX, "The duration's hours");
    checkRange(duration.minutes, TIMER_DURATION_MINUTES_MAX, "The duration's minutes");
    editor.durationHours = duration.hours;
    editor.durationMinutes = duration.minutes;

    // Without --period the editor keeps the period it opened with; likewise the week days without
    // --days.
    if (args.period) {
        const DurationArg period = parseDuration(*args.period, true);
        checkRange(period.days, TIMER_PERIOD_DAYS_MAX, "The period's days");
        checkRange(period.hours, TIMER_PERIOD_HOURS_MAX, "The period's hours");
        checkRange(period.minutes, TIMER_PERIOD_MINUTES_MAX, "The period's minutes");
        editor.periodDays = period.days;
        editor.periodHours = period.hours;
        editor.periodMinutes = period.minutes;
    }
    if (args.days) {
        const auto days = weekDaysFromList(*args.days);
        if (!days)
            throw CommandError{"Week days are a list like mon,wed,fri (mon tue wed thu fri sat sun)"};
        editor.weekDays = *days;
    }
    // The editor's result replaces the timer values that the host passed in.
    return editor.ok();
}

void runSet(const GlobalOptions& options, const TimerArgs& args) {
    auto session = openSettings(options);
    TimerSetting& item = timerItem(*session.settings, args.number);
    ArgumentEditorHost host;
    const uint32_t capabilities = session.device->capabilities();
    // The lambda always returns DIALOG_OK; a bad argument throws CommandError out of the editor
    // instead of cancelling. args is captured by reference, which holds because finishEditorChange
    // calls the lambda before runSet returns.
    host.timer = [&args, capabilities](TimerValues& values) {
        values = editedTimer(args, values, capabilities);
        return DIALOG_OK;
    };
    finishEditorChange(*session.settings, item, host);
}

} // namespace

void addTimerCommands(CLI::App& app, GlobalOptions& options) {
    auto* timer = app.add_subcommand("timer", "Show, switch or set one of the five recording timers");
    // The arguments live in a shared_ptr that every callback captures, because the callbacks run
    // during parsing, after this function has returned.
    auto args = std::make_shared<TimerArgs>();
    timer->add_option("N", args->number, "the timer, 1 to 5")->required()->check(CLI::Range(1, TIMER_COUNT));
    // Allows at most one of on, off and set. With none, the timer's own callback shows the timer.
    timer->require_subcommand(0, 1);
    timer->callback([&options, timer, args] {
        if (timer->get_subcommands().empty())
            runShow(options, args->number);
    });

    timer->add_subcommand("on", "Switch the timer on")->callback([&options, args] {
        runSwitch(options, args->number, CMD_TIMER_ON);
    });
    timer->add_subcommand("off", "Switch the timer off")->callback([&options, args] {
        runSwitch(options, args->number, CMD_TIMER_OFF);
    });

    auto* set = timer->add_subcommand("set", "Set the timer and switch it on");
    auto* once = set->add_flag("--once", args->once, "one recording");
    auto* periodic = set->add_flag("--periodic", args->periodic, "a recording every period");
    auto* weekly = set->add_flag("--weekly", args->weekly, "recordings on chosen week days");
    // The kind flags exclude one another, and the set callback additionally requires one of them.
    once->excludes(periodic)->excludes(weekly);
    periodic->excludes(weekly);
    set->add_option("--start", args->start, "first start, \"YYYY-MM-DD HH:MM[:SS]\" local time")->required();
    set->add_option("--duration", args->duration, "length of each recording, HH:MM")->required();
    set->add_option("--period", args->period, "distance between starts, D:HH:MM (periodic)");
    set->add_option("--days", args->days, "week days, e.g. mon,wed,fri (weekly)");
    set->add_flag("--priority", args->priority, "ignore the record switch");
    set->callback([&options, args] {
        if (!args->once && !args->periodic && !args->weekly)
            throw CommandError{"Give the kind of timer: --once, --periodic or --weekly"};
        runSet(options, *args);
    });
}

} // namespace korvel::cli
