/*
 * Watches for the system clock being set, using a real-time timerfd. The timerfd is armed far in
 * the future and is cancelled whenever the clock is set. If creating or arming it fails, no
 * notifier exists and timeChanged is never emitted.
 */
#include "app/TimeChangeNotifier.h"

#include "app/Trace.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace korvel::gui {

TimeChangeNotifier::TimeChangeNotifier(QObject* parent) : QObject(parent) {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0 || !arm()) {
        trace("clock change notification unavailable\n");
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TimeChangeNotifier::onActivated);
}

TimeChangeNotifier::~TimeChangeNotifier() {
    delete notifier_;
    // The notifier is deleted before the descriptor is closed, so it never watches a closed
    // descriptor.
    if (fd_ >= 0)
        ::close(fd_);
}

bool TimeChangeNotifier::arm() {
    itimerspec expiry{};
    expiry.it_value.tv_sec = INT32_MAX; // never reached: only the cancellation matters
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}

void TimeChangeNotifier::onActivated() {
    uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    // A cancelled timer stays disarmed until set again, so it is re-armed before the signal; any
    // other result of the read is ignored.
    if (n < 0 && errno == ECANCELED) {
        arm();
        emit timeChanged();
    }
}

} // namespace korvel::gui
