#include "Session.h"

#include "app/Messages.h"
#include "device/PinChange.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

void addPinOption(CLI::Option* option) {
    option->check(CLI::Validator(
        [](std::string& text) -> std::string {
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
        throw CommandError{NO_RECORDER_FOUND};
    return device;
}

std::unique_ptr<Device> connectRecorder(const GlobalOptions& options) {
    auto device = findRecorder(options);
    try {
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
