/*
 * Registers the firmware, write-manager and format subcommands. Each connects, builds a
 * TerminalMaintenanceHost and hands the recorder to UpdateFirmware, WriteManager or FormatMemory.
 * Those call back through the host's ask, runJob and runWaiting. A false return means the flow has
 * already told the user why, so the command ends through failQuietly without a message of its own.
 * runWaiting runs a blocking body on a worker thread and draws a spinner on the main thread until
 * it ends.
 */
#include "MaintenanceCommands.h"

#include "Interrupts.h"
#include "TerminalJobHost.h"

#include "app/Messages.h"
#include "device/Format.h"
#include "device/Upload.h"

#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

namespace korvel::cli {

namespace {

constexpr auto SPINNER_TICK = std::chrono::milliseconds(250);

// The flows' user interface on a terminal: questions and failures through the terminal asker (stderr),
// other messages on stdout, jobs with their progress on stderr.
class TerminalMaintenanceHost final : public MaintenanceHost {
public:
    // With yes, the asker answers Yes itself; firmware passes false, so its questions are always
    // asked.
    explicit TerminalMaintenanceHost(bool yes) : asker_(yes ? PresetAnswer::Yes : PresetAnswer::None) {}

    int ask(int type, const std::string& text) override {
        // Questions, exclamation-icon messages and the device I/O error go through the asker; any
        // other message clears the progress line, goes to stdout and counts as OK.
        if (isQuestion(type) || (type & MSG_ICON_MASK) == MSG_ICON_EXCLAMATION || text == DEVICE_IO_ERROR)
            return asker_.ask(type, text);
        clearProgressLine();
        std::cout << text << std::endl;
        return ANSWER_OK;
    }
    int runJob(Job& job) override { return runTerminalJob(job, asker_); }
    void runWaiting(const char* title, const std::function<void(BusyWaitWatcher&)>& body) override {
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
        WaitWatcher watcher;
        // The worker sets ended under the mutex and notifies. The captured locals stay alive
        // because join comes before they go out of scope.
        std::thread worker = startWorker([&] {
            body(watcher);
            std::lock_guard lock(mutex);
            ended = true;
            done.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            // wait_for returns true once ended is set. Otherwise, every 250 ms the busy line is
            // refreshed and the spinner redrawn; tick % 4 cycles the four characters, so tick 5
            // shows '/'.
            for (int tick = 0; !done.wait_for(lock, SPINNER_TICK, [&] { return ended; }); ++tick) {
                watcher.line.showIfDue();
                showProgressLine(std::string(title) + ": " + "|/-\\"[tick % 4]);
            }
        }
        // Joined after the lock's scope closes.
        worker.join();
        clearProgressLine();
    }
    void postDeviceEvent(DeviceEvent) override {}

private:
    // The wait has no Cancel: only its busy line.
    struct WaitWatcher final : BusyWaitWatcher {
        BusyLine line;
        void recorderBusy(bool busy) override { line.report(busy); }
        void checkCancelled() const override {}
    };

    TerminalAsker asker_;
};

// Ends the command with a failure the user has already been told about.
[[noreturn]] void failQuietly() {
    // Exits with status 1 and carries no text of its own.
    throw CLI::RuntimeError(1);
}

void runFirmware(const GlobalOptions& options, const std::string& image) {
    auto device = connectRecorder(options);
    TerminalMaintenanceHost host(false);
    if (!UpdateFirmware(*device, host, image))
        failQuietly();
}

constexpr char MANAGER_PROGRAM[] = "korvel-manager";

// The Manager program: installed beside korvelctl, or built beside it in the build tree (cli/ and
// gui/ side by side).
std::optional<std::string> findManagerProgram() {
    const auto self = runningExecutablePath();
    if (!self)
        return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(*self).parent_path();
    // Beside the executable first, then ../gui/. The error_code overload keeps a filesystem error
    // from throwing, and such a candidate counts as not found.
    for (const auto& candidate : {folder / MANAGER_PROGRAM, folder.parent_path() / "gui" / MANAGER_PROGRAM}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return std::nullopt;
}

void runWriteManager(const GlobalOptions& options, const std::optional<std::string>& image, bool yes) {
    // An IMAGE given on the command line wins; the search runs only without one.
    const auto path = image ? image : findManagerProgram();
    if (!path)
        throw CommandError{"The Manager program (korvel-manager) is neither beside korvelctl nor in the "
                           "build tree: give its path"};
    auto device = connectRecorder(options);
    TerminalMaintenanceHost host(yes);
    if (!WriteManager(*device, host, path))
        failQuietly();
}

void runFormat(const GlobalOptions& options, bool fast, bool yes) {
    auto device = connectRecorder(options);
    TerminalMaintenanceHost host(yes);
    // The "Formatting" dialog's warning, with Start as the answer Yes.
    if (host.ask(MSG_YES_NO | MSG_ICON_EXCLAMATION, FORMAT_ATTENTION) != ANSWER_YES ||
        !FormatMemory(*device, host, fast))
        failQuietly();
}

} // namespace

void addMaintenanceCommands(CLI::App& app, GlobalOptions& options) {
    auto* firmware = app.add_subcommand("firmware", "Update the recorder's firmware from an image file");
    auto firmwareImage = std::make_shared<std::string>();
    firmware->add_option("IMAGE", *firmwareImage, "firmware image (.bin)")->required();
    firmware->callback([&options, firmwareImage] { runFirmware(options, *firmwareImage); });

    auto* manager = app.add_subcommand("write-manager", "Write the Manager program onto the recorder");
    auto managerImage = std::make_shared<std::optional<std::string>>();
    auto managerYes = std::make_shared<bool>(false);
    manager->add_option("IMAGE", *managerImage,
                        "the program to write (default: korvel-manager beside korvelctl, or in the build "
                        "tree's gui/)");
    manager->add_flag("--yes,-y", *managerYes, "answer Yes to the question");
    manager->callback(
        [&options, managerImage, managerYes] { runWriteManager(options, *managerImage, *managerYes); });

    auto* format = app.add_subcommand("format", "Format the recorder's memory; all records are lost");
    auto fast = std::make_shared<bool>(false);
    auto full = std::make_shared<bool>(false);
    auto formatYes = std::make_shared<bool>(false);
    auto* fastFlag = format->add_flag("--fast", *fast, "fast format: the recorder stays connected");
    auto* fullFlag =
        format->add_flag("--full", *full, "full format: the recorder goes away for about a minute");
    // The two flags exclude each other, and the callback refuses neither; only fast is passed on,
    // so full is what !fast means.
    fastFlag->excludes(fullFlag);
    format->add_flag("--yes,-y", *formatYes, "answer Yes to the questions");
    format->callback([&options, fast, full, formatYes] {
        if (!*fast && !*full)
            throw CommandError{"Give --fast or --full"};
        runFormat(options, *fast, *formatYes);
    });
}

} // namespace korvel::cli
