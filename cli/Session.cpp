#include "Session.h"

#include "app/Messages.h"
#include "device/PortPermission.h"

namespace korvel::cli {

namespace {
// "No recorder found", and the reason when a port is there that the user may not open.
std::string noRecorderMessage(const DeviceConfig& config) {
    const std::string hint = portPermissionHint(portsWithoutPermission(config));
    return hint.empty() ? std::string(NO_RECORDER_FOUND) : std::string(NO_RECORDER_FOUND) + "\n" + hint;
}
} // namespace

DeviceConfig deviceConfig(const GlobalOptions& options) {
    return DeviceConfig::fromEnvironment(options.ports, options.mediaRoots);
}

std::unique_ptr<Device> findRecorder(const GlobalOptions& options) {
    auto device = std::make_unique<Device>(deviceConfig(options));
    if (!device->Open())
        throw CommandError{noRecorderMessage(device->config())};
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
