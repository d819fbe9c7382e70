#include "platform/WatchedPaths.h"

#include "platform/VolumeFinder.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

// The port path itself (a link re-made counts), and the node it leads to. Times are left out:
// a terminal's times change with every byte it carries.
void addPortState(const std::string& path, std::vector<uint64_t>& state) {
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        state.insert(state.end(), {0, 0, 0, 0, 0});
        return;
    }
    state.insert(state.end(), {1, own.st_mode, own.st_ino});
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        state.insert(state.end(), {0, 0});
    else
        state.insert(state.end(), {target.st_ino, target.st_rdev});
}

// How many volume folders there are and which: their names folded into one number.
void addMediaRootState(const std::string& mediaRoot, std::vector<uint64_t>& state) {
    uint64_t names = 0;
    const auto volumes = mediaRootVolumes(mediaRoot);
    for (const auto& volume : volumes)
        names = names * 1099511628211u + std::hash<std::string>{}(volume.label);
    state.insert(state.end(), {volumes.size(), names});
}

} // namespace

std::vector<uint64_t> WatchedPaths::readState() const {
    std::vector<uint64_t> state;
    for (const auto& path : portPaths_)
        addPortState(path, state);
    for (const auto& root : mediaRoots_)
        addMediaRootState(root, state);
    return state;
}

bool WatchedPaths::changed() {
    auto now = readState();
    if (now == state_)
        return false;
    state_ = std::move(now);
    return true;
}

} // namespace korvel
