/*
 * Starts timing at the first busy answer, tells the watcher once busy answers span the notice
 * time, and withdraws that notice on destruction.
 */
#include "app/BusyWait.h"

namespace korvel {

BusyNotice::~BusyNotice() {
    if (told_)
        watcher_->recorderBusy(false);
}

void BusyNotice::busyAnswer() {
    if (!watcher_ || told_)
        return;
    const auto now = Clock::now();
    if (!counting_) {
        counting_ = true;
        firstBusy_ = now;
    }
    if (now - firstBusy_ >= noticeAfter_) {
        told_ = true;
        watcher_->recorderBusy(true);
    }
}

} // namespace korvel
