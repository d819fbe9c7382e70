// The connection cycle the main window drives with two timers: timer 1 (one-shot) probes for the
// recorder while the link is closed and keeps it alive while it is open; timer 2 (every second)
// reads the memory state and looks for the recorder's volume. Every change is announced as a
// device event. Runs on the user-interface thread; link failures end in Device::Close, silently.
#pragma once

#include "device/Device.h"
#include "device/DeviceEvents.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// What the cycle needs from the window that runs it.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    // Delivers a device event later, in posting order (never from inside this call).
    virtual void postDeviceEvent(int code) = 0;
    // The "Enter PIN-code" dialog, showing pinText as last typed; false when the user cancels.
    virtual bool enterPin(std::string& pinText) = 0;
    // Brings the page with this id to the front and presses its button.
    virtual void showPage(int pageId) = 0;
    // After each probe: the ports that look like the recorder's but that the user may not open
    // (PortPermission.h); empty when the recorder was found or no such port is there.
    virtual void showPortsWithoutPermission(const std::vector<std::string>& ports) = 0;
    // Timer 1: (re)arms it to fire once after ms, or kills it.
    virtual void armProbeTimer(int ms) = 0;
    virtual void killProbeTimer() = 0;
};

class ConnectionCycle {
public:
    static constexpr int FIRST_PROBE_MS = 50;
    static constexpr int REARM_WHILE_OPEN_MS = 250;
    static constexpr int REARM_WHILE_CLOSED_MS = 2000;
    static constexpr int MEMORY_PERIOD_MS = 1000;
    // However many device changes follow one another, timer 1 fires at the latest this long
    // after the first of them that it has not yet answered.
    static constexpr int PROBE_DELAY_LIMIT_MS = 5000;

    using Clock = std::chrono::steady_clock;

    ConnectionCycle(Device& device, ConnectionHost& host, std::function<Clock::time_point()> now = Clock::now)
        : device_(device), host_(host), now_(std::move(now)) {}

    // The window has opened: timer 1 fires after 50 ms.
    void start();
    // A device appeared or vanished somewhere: timer 1 fires after 250 ms while the link is open
    // (to notice a recorder that is gone), after 2000 ms while it is closed (to let the system
    // finish creating the port), but never later than PROBE_DELAY_LIMIT_MS after the first
    // change still waiting for it, so that a stream of changes cannot put the probe off for ever.
    // A probe brought forward by that limit is followed by one more at the usual time after the
    // last change.
    void deviceChanged();
    // Timer 1. While LinkBusyCount is non-zero it does nothing and stays armed, so its work
    // happens at the first tick after the count is back to 0.
    void probeTimer();
    // Timer 2: memory state and volume search, only while the link is open and not busy.
    void memoryTimer();
    // The system clock was set: the recorder's clock offset is read again.
    void timeChanged();

private:
    void probe();
    void keepAlive();
    // A link failure while connected: storage lost (when a volume was known), then disconnected.
    void announceLoss();
    // Arms timer 1 for the pending changes: at the usual time after the last one, or at the limit
    // after the first one, whichever comes first.
    void armForPendingChanges(Clock::time_point now);

    Device& device_;
    ConnectionHost& host_;
    std::function<Clock::time_point()> now_;
    std::optional<Clock::time_point> pendingSince_; // the first change timer 1 has not answered yet
    Clock::time_point settledAt_;                   // the usual time after the last change
    bool broughtForward_ = false;                   // timer 1 is armed for the limit, before settledAt_
};

} // namespace korvel
