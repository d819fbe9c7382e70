// What the maintenance flows need from the user interface: questions and messages, a modal job
// dialog, the wait dialog of the fast format, and the device events the pages react to.
#pragma once

#include "app/Ask.h"
#include "app/BusyWait.h"
#include "app/Job.h"
#include "device/DeviceEvents.h"

#include <functional>

namespace korvel {

class MaintenanceHost : public Asker {
public:
    // Shows the job's dialog modally while job.run() works on a worker thread; returns when the
    // worker has ended, with the job's result.
    virtual int runJob(Job& job) = 0;
    // Shows the wait dialog named title while body runs on a thread of its own; returns when it ended.
    // The body reports a long busy wait to the watcher the host gives it.
    virtual void runWaiting(const char* title, const std::function<void(BusyWaitWatcher&)>& body) = 0;
    // Hands a device event to the pages, queued like a posted message.
    virtual void postDeviceEvent(DeviceEvent event) = 0;
};

} // namespace korvel
