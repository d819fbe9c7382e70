// A wait for the recorder while it answers busy, as the person watching it sees it: after a few
// seconds of busy answers the dialog or terminal says so, and between polls the wait asks whether it
// should stop.
#pragma once

#include <chrono>

namespace korvel {

// Whoever waits while the recorder is busy (a job, the fast-format thread). Called on the waiting
// thread.
class BusyWaitWatcher {
public:
    virtual ~BusyWaitWatcher() = default;
    // true once the recorder has answered busy for a while; false when that wait has ended.
    virtual void recorderBusy(bool busy) = 0;
    // Throws to stop the wait (a cancelled job throws CancelException).
    virtual void checkCancelled() const = 0;
};

// Counts one wait's busy answers and tells the watcher once they have gone on for the notice time,
// and again when the wait ends (on destruction, however it ends).
class BusyNotice {
public:
    BusyNotice(BusyWaitWatcher* watcher, std::chrono::milliseconds noticeAfter)
        : watcher_(watcher), noticeAfter_(noticeAfter) {}
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    // One more busy answer.
    void busyAnswer();
    // Between two polls: the watcher's chance to stop the wait.
    void checkCancelled() const {
        if (watcher_)
            watcher_->checkCancelled();
    }

private:
    using Clock = std::chrono::steady_clock;

    BusyWaitWatcher* watcher_;
    std::chrono::milliseconds noticeAfter_;
    Clock::time_point firstBusy_{};
    bool counting_ = false;
    bool told_ = false;
};

} // namespace korvel
