// The service work the recorder does on request: taking firmware and Manager images block by block,
// formatting and deleting in its volume. Each leaves the status query busy or failed as the recorder does.
#pragma once

#include "Bytes.h"
#include "RecorderState.h"
#include "VirtualRecorder.h"

#include <filesystem>
#include <optional>

namespace korvel::sim {

// One upload block (0x0C firmware, 0x51 Manager); the Manager image once its end marker arrives.
std::optional<Bytes> takeUploadBlock(RecorderState& state, const Request& request);
// Puts a received Manager image into the volume.
void writeManager(const std::filesystem::path& volume, const Bytes& image);
// A format of kind 0 (fast, done at once) or 1 (full); true when the full format is to follow.
bool formatVolume(RecorderState& state, const std::filesystem::path& volume, uint8_t kind);
// Deletes the file named by a zero-terminated path in the recorder's code page.
void deleteFromVolume(RecorderState& state, const std::filesystem::path& volume, const Bytes& payload);

} // namespace korvel::sim
