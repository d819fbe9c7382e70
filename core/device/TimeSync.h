// The Settings page's side of the time service: starting a request, completing it on the page's
// one-second tick, and the pending message that the device time label carries.
#pragma once

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "device/TimeService.h"

#include <functional>
#include <string>

namespace korvel {

class TimeSync {
public:
    explicit TimeSync(TimeServiceConfig config = TimeServiceConfig::fromEnvironment())
        : service_(std::move(config)) {}

    // "Adjust time..." on a recorder with the time service: does nothing while a request is open;
    // otherwise starts one with the recorder's clock in UTC. Link failures are swallowed.
    void adjust(Device& device);
    // The automatic start on connection: a request still open from before is abandoned.
    void startOnConnect(Device& device);
    // The completion on the page's tick: once the worker has ended, releases the request and, when the
    // server said so, sets the recorder's clock, reads it again and calls afterClockSet (where the page
    // refreshes its time-dependent rows and revalidates). Returns true when a request was completed.
    bool poll(Device& device, const std::function<void()>& afterClockSet = {});
    // On disconnection: the pending message is forgotten.
    void forget() { pending_.clear(); }
    // When the page goes away.
    void cancel() { service_.Cancel(); }

    const std::string& pendingMessage() const { return pending_; }
    // The device time label as the page shows it.
    std::string label(const Device& device) const { return deviceTimeLabel(device.Now(), pending_); }
    TimeService& service() { return service_; }

private:
    void start(Device& device);

    TimeService service_;
    std::string pending_;
};

} // namespace korvel
