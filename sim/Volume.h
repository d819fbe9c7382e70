// The recorder's storage volume as a folder: deletion by relative path, emptying, used bytes.
#pragma once

#include "Bytes.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvel::sim {

// windows-1252 bytes to UTF-8 (the five unassigned bytes become U+FFFD).
std::string fromCp1252(const Bytes& text);

// Resolves a path sent by the PC ('/' separators, relative to the volume root) to a path inside root.
// Returns an empty path with a reason when it is empty, absolute, or leaves the root.
std::filesystem::path resolveInVolume(const std::filesystem::path& root, const std::string& relative,
                                      std::string& reason);

// Deletes one file, or one empty folder, at a path resolved by resolveInVolume. Returns false with a reason.
bool deleteEntry(const std::filesystem::path& target, std::string& reason);

// Sum of the sizes of the regular files below root (0 when root is missing).
uint64_t usedBytes(const std::filesystem::path& root);

// Removes everything below root and leaves an empty "records" folder.
void emptyVolume(const std::filesystem::path& root);

} // namespace korvel::sim
