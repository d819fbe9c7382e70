// The "Device time setup" dialog's clock: it shows a time that runs on from what the user chose.
// It starts from the link's clock offset (the recorder's time as the program shows it); choosing a
// time or synchronising with the PC changes only the dialog's own offset.
#pragma once

#include "device/DeviceClock.h"

#include <cstdint>

namespace korvel {

class ClockSetup {
public:
    static constexpr int PERIOD_MS = 500; // the shown time is refreshed and the link checked

    explicit ClockSetup(int64_t linkClockOffset) : offset_(linkClockOffset) {}

    // The time the pickers show: PC now minus the dialog's offset.
    int64_t shown(int64_t now = pcNow()) const { return now - offset_; }
    // The user set the pickers to chosen: the shown time runs on from there.
    void choose(int64_t chosen, int64_t now = pcNow()) { offset_ = now - chosen; }
    // "Synchronize with PC".
    void synchronise() { offset_ = 0; }
    int64_t offset() const { return offset_; }

private:
    int64_t offset_;
};

} // namespace korvel
