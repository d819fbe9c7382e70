#include "device/ConnectionCycle.h"

#include "app/Pages.h"
#include "app/Trace.h"
#include "device/PortPermission.h"

#include <algorithm>

namespace korvel {

namespace {
using std::chrono::milliseconds;

int millisecondsBetween(ConnectionCycle::Clock::time_point from, ConnectionCycle::Clock::time_point to) {
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(to - from).count());
}
} // namespace

void ConnectionCycle::start() {
    const auto now = now_();
    pendingSince_ = now;
    settledAt_ = now + milliseconds(FIRST_PROBE_MS);
    armForPendingChanges(now);
}

void ConnectionCycle::deviceChanged() {
    const auto now = now_();
    if (!pendingSince_)
        pendingSince_ = now;
    settledAt_ = now + milliseconds(device_.isOpen() ? REARM_WHILE_OPEN_MS : REARM_WHILE_CLOSED_MS);
    armForPendingChanges(now);
}

void ConnectionCycle::armForPendingChanges(Clock::time_point now) {
    const auto limit = *pendingSince_ + milliseconds(PROBE_DELAY_LIMIT_MS);
    broughtForward_ = limit < settledAt_;
    // A due time already past (the link was busy meanwhile) still waits a moment, so that the
    // timer does not spin while the link stays busy.
    host_.armProbeTimer(std::max(millisecondsBetween(now, std::min(settledAt_, limit)), FIRST_PROBE_MS));
}

void ConnectionCycle::probeTimer() {
    if (LinkBusyCount != 0)
        return;
    host_.killProbeTimer();
    const bool settleLater = pendingSince_ && broughtForward_;
    pendingSince_.reset();
    broughtForward_ = false;
    if (device_.isOpen())
        keepAlive();
    else
        probe();
    // The last change has not had its usual time yet: look once more when it has. A change
    // that came in meanwhile (during the PIN dialog) has armed the timer already.
    if (settleLater && !pendingSince_) {
        const auto now = now_();
        pendingSince_ = now;
        armForPendingChanges(now);
    }
}

void ConnectionCycle::probe() {
    if (!device_.Open()) {
        host_.showPortsWithoutPermission(portsWithoutPermission(device_.config()));
        return;
    }
    host_.showPortsWithoutPermission({});
    trace("try open\n");
    // Holds the timers off while the PIN dialog waits for the user.
    const LinkBusyScope busy;
    try {
        std::string pinText;
        bool accepted = device_.CheckPin("");
        while (!accepted) {
            if (!host_.enterPin(pinText)) {
                device_.Close();
                return;
            }
            accepted = device_.CheckPin(pinText);
        }
        device_.ReadMemoryState();
        host_.postDeviceEvent(DEVICE_CONNECTED);
        if (device_.statusWord() != 0)
            host_.showPage(OVERVIEW_PAGE);
    } catch (...) {
        device_.Close();
    }
}

void ConnectionCycle::keepAlive() {
    try {
        device_.ReadStatus();
    } catch (...) {
        announceLoss();
        device_.Close();
    }
}

void ConnectionCycle::memoryTimer() {
    if (LinkBusyCount != 0 || !device_.isOpen())
        return;
    try {
        device_.ReadMemoryState();
    } catch (...) {
        announceLoss();
        device_.SendDisconnectNotice();
        device_.Close();
        return;
    }
    try {
        if (!device_.hasDrive() && device_.isOpen() && device_.FindDrive())
            host_.postDeviceEvent(STORAGE_ATTACHED);
    } catch (...) {
        // An unreadable volume list is looked at again next second.
    }
}

void ConnectionCycle::timeChanged() {
    if (!device_.isOpen() || LinkBusyCount != 0)
        return;
    try {
        device_.GetTime();
    } catch (...) {
        // The next reading of the clock corrects it.
    }
}

void ConnectionCycle::announceLoss() {
    if (device_.hasDrive())
        host_.postDeviceEvent(STORAGE_LOST);
    host_.postDeviceEvent(DEVICE_DISCONNECTED);
}

} // namespace korvel
