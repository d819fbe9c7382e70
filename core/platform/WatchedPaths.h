// What a device change alters among the ports and media roots the user named: whether each port
// path is there and which terminal it leads to, and which volume folders each media root holds.
// Files that merely come and go beside a port or in a media root alter none of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

class WatchedPaths {
public:
    WatchedPaths(std::vector<std::string> portPaths, std::vector<std::string> mediaRoots)
        : portPaths_(std::move(portPaths)), mediaRoots_(std::move(mediaRoots)) {
        state_ = readState();
    }

    // Looks at the paths again: true when they differ from the last look.
    bool changed();

private:
    std::vector<uint64_t> readState() const;

    std::vector<std::string> portPaths_;
    std::vector<std::string> mediaRoots_;
    std::vector<uint64_t> state_; // a few numbers per path
};

} // namespace korvel
