/*
 * Registers the watermarks and log subcommands and runs each through a local helper. watermarks
 * runs a WatermarkScan job on the terminal and prints its fragment rows as a tab-separated table.
 * It raises any scan error only after that table is flushed. log builds the event filter first,
 * then takes a DeviceLog from a raw file or from the recorder and can store it raw. It then
 * exports or prints the rows the filter keeps. The option values live in shared_ptr storage held
 * by the callbacks, so they outlive this function and the parser fills them before a callback
 * runs.
 */
#include "AnalysisCommands.h"

#include "TerminalJobHost.h"

#include "analysis/DeviceLog.h"
#include "analysis/WatermarkScan.h"
#include "app/Messages.h"

#include <iostream>

namespace korvel::cli {

namespace {

// Tab goes before every field but the first; fields are written as given, with no escaping.
void printLine(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const auto& field : fields) {
        std::cout << (first ? "" : "\t") << field;
        first = false;
    }
    std::cout << '\n';
}

void runWatermarks(const std::string& path) {
    WatermarkScan scan(path);
    TerminalAsker asker;
    runTerminalJob(scan, asker);
    // The header and every row gathered are printed even when the scan failed; the error is thrown
    // only after the flush, so a partial table still reaches stdout.
    printLine({FRAGMENT_COLUMNS[0], FRAGMENT_COLUMNS[1], FRAGMENT_COLUMNS[2], FRAGMENT_COLUMNS[3]});
    for (const FragmentRow& row : scan.fragmentRows()) {
        // Each row's texts are formatted with the byte rate from the scan's layout.
        const auto texts = fragmentRowTexts(row, scan.layout().byteRate);
        printLine({texts[0], texts[1], texts[2], texts[3]});
    }
    std::cout << std::flush;
    if (!scan.error().empty())
        throw CommandError{scan.error()};
}

struct LogOptions {
    std::optional<std::string> only;
    std::optional<std::string> exportPath;
    std::optional<std::string> saveRaw;
    std::optional<std::string> raw;
};

// The capability bit is checked before any read; a DeviceIOError from the read becomes a
// CommandError with the common device I/O message.
DeviceLog readFromRecorder(const GlobalOptions& options) {
    auto device = connectRecorder(options);
    if (!(device->capabilities() & CAP_EVENT_LOG))
        throw CommandError{"The recorder keeps no event log"};
    try {
        return DeviceLog::Read(*device);
    } catch (const Device::DeviceIOError&) {
        throw CommandError{DEVICE_IO_ERROR};
    }
}

void runLog(const GlobalOptions& options, const LogOptions& log) {
    // The filter first: a mistyped name should not cost a read of the recorder.
    const EventFilter filter = log.only ? EventFilter::only(*log.only) : EventFilter();
    // With --raw the recorder is never contacted; readFromRecorder runs only without it.
    const DeviceLog deviceLog = log.raw ? loadRawEventLog(*log.raw) : readFromRecorder(options);
    // Stored before the emptiness check, so an empty log is saved too.
    if (log.saveRaw)
        saveRawEventLog(*log.saveRaw, deviceLog);
    if (deviceLog.empty()) {
        std::cout << LOG_IS_EMPTY << '\n';
        return;
    }
    // The filter applies only to a non-empty log: if no entry matches, the header is still printed
    // (or an empty export written).
    const auto shown = deviceLog.shown(filter);
    if (log.exportPath) {
        exportEventLog(*log.exportPath, shown);
        return;
    }
    // EVENT_COLUMNS entries go out in the order 1, 2, 0, 3, the same order as the row fields
    // printed below.
    printLine({EVENT_COLUMNS[1], EVENT_COLUMNS[2], EVENT_COLUMNS[0], EVENT_COLUMNS[3]});
    for (const EventRow& row : eventRows(shown))
        printLine({std::to_string(row.number), row.date, row.event, row.details});
}

} // namespace

void addAnalysisCommands(CLI::App& app, GlobalOptions& options) {
    auto* watermarks =
        app.add_subcommand("watermarks", "Check a recording for its watermarks (no recorder needed)");
    // Shared storage because the callback runs after this function returns; CLI11 writes the
    // parsed value into it through the reference.
    auto file = std::make_shared<std::string>();
    watermarks->add_option("FILE", *file, "recording (.wav or .rng)")->required();
    watermarks->callback([file] { runWatermarks(*file); });

    auto* log = app.add_subcommand("log", "List the recorder's event log");
    auto logOptions = std::make_shared<LogOptions>();
    log->add_option("--only", logOptions->only,
                    "show only these events: names or codes, separated by commas");
    log->add_option("--export", logOptions->exportPath, "write the shown events to this text file instead");
    auto* saveRaw =
        log->add_option("--save-raw", logOptions->saveRaw, "also store the log as read, for --raw");
    auto* raw =
        log->add_option("--raw", logOptions->raw, "decode a log stored with --save-raw (no recorder needed)");
    // --save-raw and --raw cannot be given together; CLI11 refuses such a command line.
    saveRaw->excludes(raw);
    // options is captured by reference, so the caller's GlobalOptions must still exist when the
    // parsed command runs.
    log->callback([&options, logOptions] { runLog(options, *logOptions); });
}

} // namespace korvel::cli
