// Finding the recorder among the serial ports, checking its identity, and finding its volume.
#include "device/Device.h"

#include "app/Bytes.h"
#include "app/Format.h"
#include "device/Capabilities.h"
#include "platform/CodePage.h"
#include "platform/PortEnumerator.h"
#include "platform/VolumeFinder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace korvel {

namespace {
constexpr uint8_t OP_IDENTITY = 0x00;
constexpr uint8_t OP_REMOUNT = 0x66;
// Only the first MODEL_COMPARE_LENGTH bytes are compared with the identity's model field.
constexpr char SERVED_MODEL[] = "001KRVL2";
constexpr size_t MODEL_COMPARE_LENGTH = 5;

// front is taken by value, so the caller's list is untouched and the given entries stay ahead of
// the environment's.
std::vector<std::string> concat(std::vector<std::string> front, const std::vector<std::string>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}
} // namespace

DeviceConfig DeviceConfig::fromEnvironment(const std::vector<std::string>& ports,
                                           const std::vector<std::string>& mediaRoots) {
    DeviceConfig config;
    // KORVEL_SYSTEM_ROOT puts the /proc, /sys and /dev trees under another folder (for tests).
    if (const char* systemRoot = std::getenv("KORVEL_SYSTEM_ROOT")) {
        // All three trees get the same prefix; without the variable, the default roots stay.
        const std::string root = systemRoot;
        config.roots = {root + "/proc", root + "/sys", root + "/dev"};
    }
    config.namedPorts = concat(ports, pathListFromEnvironment("KORVEL_PORTS"));
    config.mediaRoots = concat(mediaRoots, pathListFromEnvironment("KORVEL_MEDIA_ROOTS"));
    return config;
}

// Identity layout: model text at 0, firmware text at 8, then the serial number at 16 and the
// status word at 18, both little-endian 16-bit.
uint16_t Device::serialNumber() const {
    return getLe16(identity_.data() + 16);
}
uint16_t Device::statusWord() const {
    return getLe16(identity_.data() + 18);
}

// A text field of the identity record; the text ends at the first NUL, if any.
std::string Device::identityText(size_t offset) const {
    // The search ends after IDENTITY_TEXT_LENGTH bytes, so a field without a NUL yields all 8
    // bytes.
    const auto begin = identity_.begin() + static_cast<std::ptrdiff_t>(offset);
    return fromAnsi(std::string(begin, std::find(begin, begin + IDENTITY_TEXT_LENGTH, '\0')));
}

std::string Device::model() const {
    return identityText(0);
}

bool Device::Open() {
    // Cleared on each call, so portsInUse() reflects only the latest scan.
    portsInUse_.clear();
    for (const auto& candidate : listCandidatePorts(config_.roots, config_.namedPorts)) {
        auto [port, inUse] = config_.openPort(candidate.path);
        // A port reported in use is recorded even when no port object came back.
        if (inUse)
            portsInUse_.push_back(candidate.path);
        if (!port)
            continue;
        // The short probe timeout keeps ports that never answer from stalling the scan.
        port->setTimeouts(PortTimeouts::uniform(PROBE_TIMEOUT_MS));
        // Query talks through port_, so the candidate must be stored there first; a rejected
        // candidate is reset, leaving isOpen() false.
        port_ = std::move(port);
        bool accepted = false;
        try {
            Query(OP_IDENTITY, identity_.data(), identity_.size());
            accepted = CheckIdentity();
        } catch (...) {
            // A port that does not answer like a recorder is passed over silently.
        }
        if (!accepted) {
            port_.reset();
            continue;
        }
        // An accepted recorder gets the longer link timeout and a fresh memory state; driveKnown_
        // is not touched here.
        port_->setTimeouts(PortTimeouts::uniform(LINK_TIMEOUT_MS));
        portPath_ = candidate.path;
        memory_ = {};
        remountPending_ = false;
        return true;
    }
    return false;
}

bool Device::CheckIdentity() {
    // The nine zeroed bytes turn the 8-byte firmware field into a terminated string for sscanf.
    char version[9] = {};
    std::memcpy(version, identity_.data() + 8, 8);
    FirmwareVersion parsed;
    char separator1 = 0, separator2 = 0;
    // The first character is skipped: "V1.02.03" gives 1, 2 and 3.
    std::sscanf(version, "%*c%d%c%2d%c%2d", &parsed.major, &separator1, &parsed.minor, &separator2,
                &parsed.patch);
    if (separator1 != '.' && separator2 != '.')
        return false;
    // This is set before the model check, so an identity that fails it keeps its version text,
    // with capabilities_ at 0.
    firmwareVersion_ = identityText(IDENTITY_TEXT_LENGTH);
    capabilities_ = 0;
    if (std::memcmp(identity_.data(), SERVED_MODEL, MODEL_COMPARE_LENGTH) != 0)
        return false;
    // The expected label is built from the serial number padded to five digits: serial 42 gives
    // KRVL2_00042.
    volumeLabel_ = format("KRVL2_%05u", static_cast<unsigned>(serialNumber()));
    capabilities_ = CAP_WATERMARK | capabilitiesForVersion(parsed);
    return true;
}

void Device::Close() {
    port_.reset();
    driveKnown_ = false;
}

bool Device::FindDrive() {
    // driveKnown_ is cleared first, so every false return leaves it false. driveRoot_ takes each
    // removable volume's root in turn, so after a miss it holds the last one looked at.
    driveKnown_ = false;
    if (!isOpen())
        return false;
    for (const auto& volume : listVolumes(config_.roots, config_.mediaRoots)) {
        if (!volume.removable)
            continue;
        driveRoot_ = volume.root;
        if (volume.label == volumeLabel_) {
            driveKnown_ = true;
            remountPending_ = false;
            return true;
        }
    }
    return false;
}

void Device::Remount() {
    if (!driveKnown_ || !remountPending_)
        return;
    using Clock = std::chrono::steady_clock;
    const auto poll = std::chrono::milliseconds(config_.remountPollMs);
    const auto limit = std::chrono::milliseconds(config_.remountLimitMs);
    try {
        SendHeader(OP_REMOUNT, 0);
        ReadReplyHeader(OP_REMOUNT, 0);
        // This is cleared only after the recorder acknowledges, so a failure before this point
        // leaves the remount pending.
        remountPending_ = false;
        auto start = Clock::now();
        bool gone = true;
        // The first wait is for the volume to vanish, and the second wait is skipped if it is
        // still there after remountLimitMs. With the defaults that is about 250 polls, 20 ms
        // apart.
        while (FindDrive()) {
            if (Clock::now() - start > limit) {
                gone = false;
                break;
            }
            std::this_thread::sleep_for(poll);
        }
        if (gone) {
            start = Clock::now();
            while (Clock::now() - start <= limit) {
                if (FindDrive()) {
                    // After the volume reappears, another remountSettleMs pass before returning.
                    std::this_thread::sleep_for(std::chrono::milliseconds(config_.remountSettleMs));
                    break;
                }
                std::this_thread::sleep_for(poll);
            }
        }
    } catch (...) {
        // The volume simply stays as it is; the listing that follows shows what is there.
    }
}

} // namespace korvel
