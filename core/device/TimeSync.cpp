/*
 * Drives one time-service request per recorder: start sends the serial number and the recorder's
 * UTC clock, and poll, on each tick, closes a finished request and applies the answer when told
 * to. pending_ holds the label's message: in progress while running, error until an answer clears
 * it.
 */
#include "device/TimeSync.h"

#include "device/DeviceClock.h"

namespace korvel {

void TimeSync::start(Device& device) {
    try {
        const bool started = service_.Start(device.serialNumber(), device.GetTimeUtc());
        pending_ = started ? SYNC_IN_PROGRESS : SYNC_ERROR;
    } catch (...) {
        // A failed clock read leaves the label as it was.
    }
}

void TimeSync::adjust(Device& device) {
    if (service_.busy())
        return;
    start(device);
}

void TimeSync::startOnConnect(Device& device) {
    service_.Cancel();
    start(device);
}

bool TimeSync::poll(Device& device, const std::function<void()>& afterClockSet) {
    if (!service_.Poll())
        return false;
    service_.Close();
    // Failure is assumed first, so each return below keeps the error unless it clears it
    // explicitly.
    pending_ = SYNC_ERROR;
    if (!service_.answered())
        return true;
    if (!service_.apply()) {
        pending_.clear();
        return true;
    }
    try {
        device.SetTimeFromService(service_.firstNumber(), service_.secondNumber());
        device.GetTime();
        if (afterClockSet)
            afterClockSet();
        pending_.clear();
    } catch (...) {
        // The label keeps "Synchronization error".
    }
    return true;
}

} // namespace korvel
