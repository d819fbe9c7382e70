#include "Session.h"

#include "app/Messages.h"

namespace korvel::cli {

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
