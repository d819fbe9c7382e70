// What every korvelctl command shares: the global options and the connected recorder.
#pragma once

#include "device/Device.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class Option;
}

namespace korvel::cli {

struct GlobalOptions {
    std::vector<std::string> ports;
    std::vector<std::string> mediaRoots;
    std::optional<std::string> pin;
};

// A message for the user that ends the command with a non-zero exit.
struct CommandError {
    std::string message;
    int exitCode = 1;
};

// A PIN-code option: digits only, at most eight of them, as the PIN fields take them.
void addPinOption(CLI::Option* option);

DeviceConfig deviceConfig(const GlobalOptions& options);

// Finds the recorder and opens its link, nothing more. Throws CommandError ("No recorder found", or
// the port that another program holds).
std::unique_ptr<Device> findRecorder(const GlobalOptions& options);

// Finds the recorder, passes the PIN check (the empty PIN first, then --pin) and reads the
// memory state, as the program does when a recorder appears. Throws CommandError.
std::unique_ptr<Device> connectRecorder(const GlobalOptions& options);

} // namespace korvel::cli
