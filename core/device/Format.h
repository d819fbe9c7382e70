// Formatting the recorder's memory: fast, with the recorder staying connected while a thread polls
// it, or full, with the recorder going away for about a minute.
#pragma once

#include "device/Device.h"
#include "device/MaintenanceHost.h"

#include <atomic>
#include <chrono>

namespace korvel {

inline constexpr uint8_t OP_FORMAT = 0x4B;
inline constexpr uint8_t FORMAT_FAST = 0;
inline constexpr uint8_t FORMAT_FULL = 1;

// The "Formatting" dialog: its title, its warning and its check box.
inline constexpr char FORMATTING_TITLE[] = "Formatting";
inline constexpr char FORMAT_ATTENTION[] =
    "Attention! After formatting all records on the device will be lost!";
inline constexpr char FORMAT_FAST_OPTION[] = "Fast";
inline constexpr char FAST_FORMAT_TITLE[] = "Fast Format";
inline constexpr char FULL_FORMAT_QUESTION[] = "Device will be disconnected for one minute. Continue?";
inline constexpr char FORMAT_COMPLETE[] = "Format complete";

// The fast-format thread: the request, then a status poll every 500 ms until the recorder answers
// 0 (success) or 0xFF (failure). A poll the recorder leaves unanswered is forgiven, up to a limit.
class FastFormat {
public:
    explicit FastFormat(Device& device) : device_(device) {}

    // The thread body; never throws. The watcher hears when the recorder has been busy for the
    // link's busy notice time, and may stop the wait between polls (a failure then).
    void run(BusyWaitWatcher* watcher = nullptr);
    bool succeeded() const { return success_.load(); }

    std::chrono::milliseconds pollInterval{500};
    // A recorder that stays silent this many polls in a row, or answers busy for this many polls,
    // is taken for a failed one rather than polled for ever.
    int maxSilentPolls = 20;
    int maxPolls = 1200;

private:
    Device& device_;
    std::atomic<bool> success_{false};
};

// The full-format request; its failure is not reported. The link is closed either way.
void FullFormat(Device& device);

// The format flow after the "Formatting" dialog's Start. Fast: the wait dialog, then "Format complete"
// or "Device I/O error", then the volume is announced lost and attached again. Full: the question,
// then the request, the link closed and the recorder announced gone. A link already closed is
// "Device I/O error" and nothing else. True when the format was done (fast) or requested (full).
bool FormatMemory(Device& device, MaintenanceHost& host, bool fast);

} // namespace korvel
