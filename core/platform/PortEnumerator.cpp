/*
 * Builds the list of ports to try. The paths the user named come first, in the given order and
 * with no driver. They are followed by every tty whose device/driver link names a USB modem
 * driver, sorted by path.
 */
#include "platform/PortEnumerator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace korvel {

bool isModemDriver(const std::string& driverName) {
    std::string lower = driverName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("usbser") != std::string::npos || lower.find("cdc_acm") != std::string::npos;
}

std::vector<PortCandidate> listCandidatePorts(const SystemRoots& roots,
                                              const std::vector<std::string>& namedPorts) {
    std::vector<PortCandidate> ports;
    for (const auto& path : namedPorts)
        ports.push_back({path, {}});

    std::vector<PortCandidate> found;
    std::error_code ec;
    // A missing or unreadable class/tty directory sets ec and yields no entries, so only the named
    // ports come back.
    for (const auto& entry : fs::directory_iterator(fs::path(roots.sys) / "class/tty", ec)) {
        std::error_code linkError;
        const fs::path driverLink = entry.path() / "device/driver";
        const fs::path target = fs::read_symlink(driverLink, linkError);
        // Entries with no readable device/driver link are skipped.
        if (linkError)
            continue;
        const std::string driver = target.filename().string();
        if (isModemDriver(driver))
            found.push_back({(fs::path(roots.dev) / entry.path().filename()).string(), driver});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    ports.insert(ports.end(), found.begin(), found.end());
    return ports;
}

} // namespace korvel
