// korvelctl time: the recorder's clock, set by hand, from the PC, or from the time service.
#include "DateTimeArgs.h"
#include "SettingsCommands.h"
#include "SettingsSession.h"

#include "device/DeviceClock.h"
#include "device/TimeSync.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace korvel::cli {
namespace {

void printLabel(const Device& device, const std::string& pending = {}) {
    std::cout << deviceTimeLabel(device.Now(), pending) << '\n';
}

void runShow(const GlobalOptions& options) {
    auto device = connectWithClock(options);
    printLabel(*device);
}

// GetTime is called after SetTime and before the label is built from device.Now(), so the label is
// not simply the value sent.
void setClock(const GlobalOptions& options, int64_t time) {
    auto device = connectRecorder(options);
    device->SetTime(time);
    device->GetTime();
    printLabel(*device);
}

void runSyncService(const GlobalOptions& options) {
    auto device = connectRecorder(options);
    // Refused before any sync is attempted when the capability bit is missing.
    if (!(device->capabilities() & CAP_TIME_SERVICE))
        throw CommandError{
            "This recorder does not take its time from the time service; use time set or time sync-pc"};
    // The label shows the recorder's time, whatever the service answers.
    device->GetTime();
    TimeSync sync;
    sync.adjust(*device);
    // No request without the recorder's clock to send.
    if (sync.pendingMessage().empty())
        throw Device::DeviceIOError{};
    if (sync.pendingMessage() == SYNC_IN_PROGRESS)
        std::cerr << sync.label(*device) << '\n';
    // Polls every 100 ms until poll returns true or the message stops being SYNC_IN_PROGRESS;
    // there is no timeout here.
    while (sync.pendingMessage() == SYNC_IN_PROGRESS && !sync.poll(*device))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Any message still pending after the wait becomes the failure, worded by the sync's label.
    if (!sync.pendingMessage().empty())
        throw CommandError{sync.label(*device)};
    printLabel(*device);
}

} // namespace

void addClockCommands(CLI::App& app, GlobalOptions& options) {
    auto* time = app.add_subcommand("time", "Show or set the recorder's clock");
    // Zero or one subcommand; the callback shows the clock only when none was given, so a bare
    // "time" prints it.
    time->require_subcommand(0, 1);
    time->callback([&options, time] {
        if (time->get_subcommands().empty())
            runShow(options);
    });

    auto* set = time->add_subcommand("set", "Set the recorder's clock to a local date and time");
    auto text = std::make_shared<std::string>();
    set->add_option("TIME", *text, "\"YYYY-MM-DD HH:MM:SS\"")->required();
    set->callback([&options, text] {
        // Parsing and the range check run before connecting, so a malformed time never opens the
        // recorder.
        const int64_t t = localTimeOf(parseDateTime(*text));
        setClock(options, t);
    });

    time->add_subcommand("sync-pc", "Set the recorder's clock to the PC's time")->callback([&options] {
        setClock(options, pcNow());
    });
    time->add_subcommand("sync-service", "Let the time service set the recorder's clock")
        ->callback([&options] { runSyncService(options); });
}

} // namespace korvel::cli
