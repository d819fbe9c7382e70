// Storage volumes where the recorder's volume may appear: every sub-folder of the media
// roots the user named (its folder name is its label), then the mounted filesystems.
#pragma once

#include "platform/SystemRoots.h"

#include <string>
#include <vector>

namespace korvel {

struct Volume {
    std::string label; // volume label (empty when it has none)
    std::string root;  // where its files are: the mount point or the folder
    bool removable = false;
};

std::vector<Volume> listVolumes(const SystemRoots& roots, const std::vector<std::string>& mediaRoots);
// The volumes of one media root: its sub-folders not starting with '.', in name order.
std::vector<Volume> mediaRootVolumes(const std::string& mediaRoot);

// Decodes the \ooo octal escapes of /proc/self/mountinfo and the \xHH escapes of /dev/disk/by-label.
std::string unescapeMountField(const std::string& field);
std::string unescapeLabel(const std::string& name);

} // namespace korvel
