#include "device/ConnectionCycle.h"

#include "app/Pages.h"
#include "app/Trace.h"

namespace korvel {

void ConnectionCycle::start() {
    host_.armProbeTimer(FIRST_PROBE_MS);
}

void ConnectionCycle::deviceChanged() {
    host_.armProbeTimer(device_.isOpen() ? REARM_WHILE_OPEN_MS : REARM_WHILE_CLOSED_MS);
}

void ConnectionCycle::probeTimer() {
    if (LinkBusyCount != 0)
        return;
    host_.killProbeTimer();
    if (device_.isOpen())
        keepAlive();
    else
        probe();
}

void ConnectionCycle::probe() {
    if (!device_.Open())
        return;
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
