#include "app/QuitOnSignal.h"

#include "app/Job.h"
#include "app/TemporaryFiles.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace korvel::gui {

namespace {
int signalPipe[2] = {-1, -1};
std::atomic<bool> signalled{false};

// The first signal asks the event loops to end, so that jobs stop and clean up as on Cancel; a
// second one (the program did not get there) ends it at once, removing its temporary files, unless
// an upload runs: that one goes on to its end.
void onSignal(int signal) {
    if (signalled.exchange(true)) {
        if (!uninterruptibleJobRunning())
            exitForSignal(signal);
        return;
    }
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    signalled.store(false);
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        // Every event loop ends, a job dialog's too, even one that refuses to close: its job is
        // then stopped (or, an upload, waited for) as the dialog goes.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

} // namespace korvel::gui
