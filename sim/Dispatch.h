// The recorder's answer to one request, by opcode.
#pragma once

#include "Bytes.h"
#include "RecorderState.h"
#include "VirtualRecorder.h"
#include "VolumeMount.h"

#include <optional>

namespace korvel::sim {

// What handling one request leads to, beyond the bytes sent back.
struct Outcome {
    Bytes wire;
    bool hangUp = false;
    bool remount = false;
    bool fullFormat = false;
    std::optional<Bytes> managerImage; // a Manager image to put into the volume
};

// The reply data to one request (the state's mutex held); no value: nothing is sent back.
std::optional<Bytes> respond(const Request& request, RecorderState& state, const Options& options,
                             const VolumeMount& volume, Outcome& outcome);

} // namespace korvel::sim
