/*
 * Connects the command line to a recorder. It builds the DeviceConfig from the global options and
 * the environment, then opens the device. connectRecorder also passes the PIN check and reads the
 * memory state. Failures come back as CommandError, and the device is closed before throwing once
 * it was opened. addPinOption adds the PIN text check to an option.
 */
#include "Session.h"

#include "app/Format.h"
#include "app/Messages.h"
#include "device/PinChange.h"
#include "device/PortPermission.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

namespace {

// Why Open found no recorder, as the user is told: a port held by another program, or else none
// answered, with the reason when a port is there that the user may not open.
CommandError noRecorderError(const Device& device) {
    // A port held by another program is reported first, naming only the first such port. Otherwise
    // a permission hint is appended when there is one.
    if (!device.portsInUse().empty())
        return CommandError{format(PORT_IN_USE, device.portsInUse().front().c_str())};
    const std::string hint = portPermissionHint(portsWithoutPermission(device.config()));
    return CommandError{hint.empty() ? std::string(NO_RECORDER_FOUND)
                                     : std::string(NO_RECORDER_FOUND) + "\n" + hint};
}

} // namespace

void addPinOption(CLI::Option* option) {
    option->check(CLI::Validator(
        [](std::string& text) -> std::string {
            // Returning an empty string accepts the text, by CLI11's validator rule. An empty text
            // passes, since it is short and has no non-digit.
            if (text.size() > static_cast<size_t>(PIN_TEXT_MAX_LENGTH) ||
                text.find_first_not_of("0123456789") != std::string::npos)
                return "a PIN-code is up to 8 digits";
            return {};
        },
        "DIGITS"));
}

DeviceConfig deviceConfig(const GlobalOptions& options) {
    return DeviceConfig::fromEnvironment(options.ports, options.mediaRoots);
}

std::unique_ptr<Device> findRecorder(const GlobalOptions& options) {
    auto device = std::make_unique<Device>(deviceConfig(options));
    if (!device->Open())
        throw noRecorderError(*device);
    return device;
}

std::unique_ptr<Device> connectRecorder(const GlobalOptions& options) {
    auto device = findRecorder(options);
    try {
        // The empty PIN is tried first, and --pin only after it is refused, so an unlocked
        // recorder never uses --pin. The device is closed before throwing because the caller never
        // receives it.
        bool accepted = device->CheckPin("");
        if (!accepted && options.pin)
            accepted = device->CheckPin(*options.pin);
        if (!accepted) {
            device->Close();
            throw CommandError{options.pin ? "The recorder refused the PIN-code"
                                           : "The recorder is locked: give its PIN-code with --pin"};
        }
        device->ReadMemoryState();
    } catch (const Device::DeviceIOError&) {
        device->Close();
        throw CommandError{DEVICE_IO_ERROR};
    }
    return device;
}

} // namespace korvel::cli
