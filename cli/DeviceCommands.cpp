/*
 * Registers the ports, info and pin subcommands together with their runners. Each runner reaches
 * the recorder through the session helpers and prints tab-separated rows. Every cell is passed
 * through escapeControlCharacters. Within the runners' try blocks, a DeviceIOError becomes a
 * CommandError carrying DEVICE_IO_ERROR. pin change works on a copy of the global options, so the
 * current PIN it is given serves as the connection PIN when no global PIN was set.
 */
#include "DeviceCommands.h"

#include "app/EscapedText.h"
#include "app/Format.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "device/Gauges.h"
#include "device/PinChange.h"
#include "device/PortPermission.h"
#include "platform/PortEnumerator.h"
#include "settings/RecordSeconds.h"
#include "settings/RecorderSettings.h"

#include <algorithm>
#include <iostream>

namespace korvel::cli {
namespace {

// The hex value always comes first; the names of known set bits follow in parentheses in table
// order, and a value with no known bit set prints as hex alone.
std::string capabilityText(uint32_t bits) {
    static const std::pair<uint32_t, const char*> names[] = {
        {CAP_WEEKLY_TIMERS, "weekly timers"}, {CAP_TIME_SERVICE, "time service"},
        {CAP_EVENT_LOG, "event log"},         {CAP_ADAPTIVE_GAIN, "adaptive gain"},
        {CAP_WATERMARK, "watermark"},
    };
    // %02X pads to at least two hex digits; wider values print in full.
    std::string text = format("0x%02X", bits);
    std::string list;
    for (const auto& [bit, name] : names)
        if (bits & bit)
            list += (list.empty() ? "" : ", ") + std::string(name);
    return list.empty() ? text : text + " (" + list + ")";
}

// One tab-separated row; each cell escaped so that no name can break the row or the terminal.
void printRow(std::initializer_list<std::string> cells) {
    const char* separator = "";
    for (const std::string& cell : cells) {
        std::cout << separator << escapeControlCharacters(cell);
        separator = "\t";
    }
    std::cout << '\n';
}

void printRow(const std::string& name, const std::string& value) {
    printRow({name, value});
}

// One row per port; a port the user may not open says so, and the hint follows on stderr.
void runPorts(const GlobalOptions& options) {
    const auto config = deviceConfig(options);
    // The list of refused ports is built once, and each listed port is matched against it by path.
    const auto denied = portsWithoutPermission(config);
    for (const auto& port : listCandidatePorts(config.roots, config.namedPorts)) {
        const std::string about = port.driver.empty() ? "(named)" : port.driver;
        if (std::find(denied.begin(), denied.end(), port.path) != denied.end())
            printRow({port.path, about, "no permission"});
        else
            printRow(port.path, about);
    }
    // The hint goes to stderr, so stdout holds only port rows.
    if (!denied.empty())
        std::cerr << portPermissionHint(denied) << '\n';
}

void runInfo(const GlobalOptions& options) {
    auto device = connectRecorder(options);
    try {
        // If the drive is not found, only the Volume root row says so; the command still goes on.
        const bool volumeFound = device->FindDrive();
        const BatteryState battery = device->ReadBattery();
        const MemoryState& memory = device->memoryState();
        printRow("Model", device->model());
        printRow("Serial number", format("%d", device->serialNumber()));
        printRow("Firmware version", device->firmwareVersion());
        printRow("Status word", format("0x%04X", device->statusWord()));
        printRow("Capabilities", capabilityText(device->capabilities()));
        printRow("Volume label", device->volumeLabel());
        printRow("Volume root", volumeFound ? device->driveRoot() : "(not found)");
        printRow("Total memory, KB", formatKilobytes(memory.capacity));
        printRow("Free memory, KB", formatKilobytes(memory.free));
        printRow("Used memory, KB", formatKilobytes(memory.used));
        RecorderSettings settings(*device);
        // The recording parameters must be read before RecordSeconds, which uses them to turn free
        // memory into a time.
        settings.readRecordingParameters();
        printRow("Maximum record time, h:m:s", formatRecordTime(settings.RecordSeconds(memory.free)));
        // The Free memory row is left out when memoryGauge gives no gauge.
        if (const auto gauge = memoryGauge(memory))
            printRow("Free memory", format("%d%%", gauge->percent));
        printRow("Battery", format("%d%%", batteryGauge(battery).percent));
        printRow("Charging", battery.charging ? "yes" : "no");
    } catch (const Device::DeviceIOError&) {
        throw CommandError{DEVICE_IO_ERROR};
    }
}

void runPinCheck(const GlobalOptions& options, const std::string& pin) {
    const auto device = findRecorder(options);
    bool accepted = false;
    try {
        // A refused PIN and an I/O failure are told apart: only the I/O failure turns into
        // DEVICE_IO_ERROR.
        accepted = device->CheckPin(pin);
    } catch (const Device::DeviceIOError&) {
        throw CommandError{DEVICE_IO_ERROR};
    }
    if (!accepted)
        throw CommandError{"PIN-code refused"};
    std::cout << "PIN-code accepted\n";
}

// options is taken by value, so filling in the PIN touches only this call. Example: "pin change
// 1234 5678" without a global PIN connects with 1234.
void runPinChange(GlobalOptions options, const std::string& current, const std::string& newPin,
                  const std::optional<std::string>& confirmation) {
    if (!options.pin)
        options.pin = current;
    auto device = connectRecorder(options);
    try {
        // With no --confirm the new PIN is its own confirmation, so the two always match.
        const auto outcome = changePin(*device, current, newPin, confirmation.value_or(newPin));
        // Each outcome other than Changed is thrown with its own message; that CommandError is not
        // caught by the DeviceIOError handler below.
        if (outcome != PinChangeOutcome::Changed)
            throw CommandError{pinChangeMessage(outcome)};
    } catch (const Device::DeviceIOError&) {
        throw CommandError{DEVICE_IO_ERROR};
    }
    std::cout << "PIN-code changed\n";
}

} // namespace

void addDeviceCommands(CLI::App& app, GlobalOptions& options) {
    app.add_subcommand("ports", "List the serial ports where a recorder may answer")->callback([&options] {
        runPorts(options);
    });
    app.add_subcommand("info", "Show the recorder's identity, volume, memory and battery")
        ->callback([&options] { runInfo(options); });

    auto* pin = app.add_subcommand("pin", "Check or change the recorder's PIN-code");
    // Exactly one of check or change must be given.
    pin->require_subcommand(1);
    auto* check = pin->add_subcommand("check", "Check whether the recorder accepts a PIN-code");
    auto checkText = std::make_shared<std::string>();
    addPinOption(check->add_option("PIN", *checkText, "the PIN-code")->required());
    check->callback([&options, checkText] { runPinCheck(options, *checkText); });

    auto* change = pin->add_subcommand("change", "Change the recorder's PIN-code");
    auto current = std::make_shared<std::string>();
    auto newPin = std::make_shared<std::string>();
    // The optional stays empty when --confirm is absent; runPinChange then uses NEW in its place.
    auto confirmation = std::make_shared<std::optional<std::string>>();
    addPinOption(
        change->add_option("CURRENT", *current, "the current PIN-code (empty for none)")->required());
    addPinOption(change->add_option("NEW", *newPin, "the new PIN-code (empty for none)")->required());
    addPinOption(change->add_option("--confirm", *confirmation, "the new PIN-code again (default: NEW)"));
    change->callback([&options, current, newPin, confirmation] {
        runPinChange(options, *current, *newPin, *confirmation);
    });
}

} // namespace korvel::cli
