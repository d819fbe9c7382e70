/*
 * Handles SIGINT, SIGTERM and SIGHUP. The handler reads its state only from lock-free atomics that
 * a JobInterrupts sets for the length of a job. mode decides between ending at once, cancelling,
 * or only telling. activeJob is the job to cancel, notice is the text to say, and pending holds
 * the first signal. Output goes to stderr through raw write calls. startWorker blocks these
 * signals in the threads it starts, so they land on the main thread.
 */
#include "Interrupts.h"

#include "app/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace korvel::cli {

namespace {

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

constexpr char CANCELLING_AFTER_CURRENT_FILE[] =
    "Cancelling after the current file; press Ctrl+C again to stop at once";
constexpr char CANCELLING[] = "Cancelling; press Ctrl+C again to stop at once";
constexpr char UPLOAD_CANNOT_BE_INTERRUPTED[] = "The upload cannot be interrupted: it goes on to its end";

// Idle ends the program at once; Cancellable cancels on the first signal and ends on the second;
// Uninterruptible only says the notice.
enum Mode : int { Idle, Cancellable, Uninterruptible };

// Read by the handler: lock-free atomics only.
std::atomic<int> mode{Idle};
std::atomic<Job*> activeJob{nullptr};
std::atomic<const char*> notice{nullptr};
std::atomic<int> pending{0};
std::atomic<bool> progressLine{false};
// Plain bool: written once in installInterruptHandlers before any handler is installed, and only
// read afterwards.
bool stderrIsTerminal = false;

static_assert(std::atomic<Job*>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Uses write rather than streams because it runs inside the handler. It loops over partial writes,
// retries on EINTR, and gives up on an error or a zero-byte write.
void writeAll(const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Says it on a line of its own: in place of a progress line, or below the "^C" the terminal shows.
void say(const char* text) {
    // exchange clears the flag, so a later notice does not erase its predecessor; "\r\033[K"
    // returns to the line start and clears it.
    if (progressLine.exchange(false))
        writeAll("\r\033[K");
    else if (stderrIsTerminal)
        writeAll("\n");
    writeAll(text);
    writeAll("\n");
}

void onSignal(int signal) {
    // errno is restored before returning, so the interrupted code does not see a value left by
    // write.
    const int savedErrno = errno;
    switch (mode.load()) {
    case Uninterruptible:
        say(notice.load());
        break;
    case Cancellable:
        // A signal that arrives while one is already pending ends the program; the first only
        // records its number and cancels the job.
        if (pending.load() != 0)
            exitForSignal(signal);
        pending.store(signal);
        if (Job* job = activeJob.load())
            job->cancel();
        say(notice.load());
        break;
    default:
        exitForSignal(signal);
    }
    errno = savedErrno;
}

const char* noticeFor(CancelStyle style) {
    switch (style) {
    case CancelStyle::Cooperative:
        return CANCELLING_AFTER_CURRENT_FILE;
    case CancelStyle::None:
        return UPLOAD_CANNOT_BE_INTERRUPTED;
    default:
        return CANCELLING;
    }
}

} // namespace

void installInterruptHandlers() {
    stderrIsTerminal = isatty(STDERR_FILENO) != 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // With all three signals in the mask, none of them interrupts the handler while it runs.
    for (const int signal : HANDLED_SIGNALS)
        sigaddset(&action.sa_mask, signal); // one handler at a time
    // No SA_RESTART: a read of an answer on the terminal returns when Ctrl+C cancels the job.
    action.sa_flags = 0;
    for (const int signal : HANDLED_SIGNALS)
        sigaction(signal, &action, nullptr);
}

JobInterrupts::JobInterrupts(Job& job) {
    // pending is reset and the job and notice are published before mode becomes Cancellable, so
    // the handler never sees the new mode with stale state.
    pending.store(0);
    activeJob.store(&job);
    const CancelStyle style = job.cancelStyle();
    notice.store(noticeFor(style));
    mode.store(style == CancelStyle::None ? Uninterruptible : Cancellable);
}

JobInterrupts::~JobInterrupts() {
    // Going Idle first means later signals end the program; pending is kept, so pendingInterrupt
    // still reports the signal after the job.
    mode.store(Idle);
    activeJob.store(nullptr);
}

int JobInterrupts::signal() const {
    return pending.load();
}

int pendingInterrupt() {
    return pending.load();
}

bool progressLineShown() {
    return progressLine.load();
}

void setProgressLineShown(bool shown) {
    progressLine.store(shown);
}

std::thread startWorker(std::function<void()> body) {
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (const int signal : HANDLED_SIGNALS)
        sigaddset(&blocked, signal);
    // The new thread inherits the mask of the thread that starts it.
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    struct Restore {
        const sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};
    return std::thread(std::move(body));
}

} // namespace korvel::cli
