// Where the system's /proc, /sys and /dev trees are; tests point these at a fake tree.
#pragma once

#include <string>
#include <vector>

namespace korvel {

struct SystemRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string dev = "/dev";
};

// Splits a colon-separated list (as in KORVEL_PORTS), dropping empty parts.
std::vector<std::string> splitPathList(const std::string& list);
// The colon-separated list in an environment variable; empty when unset.
std::vector<std::string> pathListFromEnvironment(const char* name);

} // namespace korvel
