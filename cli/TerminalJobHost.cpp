/*
 * Runs a job on a worker thread while the calling thread serves the terminal. The worker's
 * questions and reports pass through a mutex-guarded queue, TerminalAsker answers them, and each
 * tick draws a progress bar or status line on stderr. TerminalHost is the bridge: the worker posts
 * requests, status texts and busy reports to it, and the terminal thread polls next() about every
 * 250 ms. activeHost lets postStatusText reach the running host from any thread, and it is cleared
 * only after the worker has joined.
 */
#include "TerminalJobHost.h"

#include "Interrupts.h"
#include "app/Messages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace korvel::cli {

namespace {

constexpr auto PROGRESS_TICK = std::chrono::milliseconds(250);
constexpr int BAR_WIDTH = 30;

// Reads one line from stdin; false at the end of the input or when Ctrl+C cancelled the job.
bool readAnswerLine(std::string& line) {
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        // A read interrupted by a signal is retried unless Ctrl+C left an interrupt pending. In
        // that case it falls through to the return below and ends the answer as if the input had
        // ended.
        if (n < 0 && errno == EINTR && pendingInterrupt() == 0)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        // Characters past the 64th are dropped, but reading goes on to the newline, so the rest of
        // the line is consumed and does not leak into the next answer.
        if (line.size() < 64)
            line += c;
    }
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    // On an all-blank line, find_first_not_of gives npos and this erase clears the string.
    // find_last_not_of then gives npos, and npos + 1 wraps to 0, so the next erase removes
    // nothing.
    text.erase(0, text.find_first_not_of(" \t\r"));
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
}

class TerminalHost : public JobHost {
public:
    void post(std::shared_ptr<MessageRequest> request) override {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        wake_.notify_one();
    }
    void finished() override {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_one();
    }
    bool showsReportsAfterCancel() const override { return true; }
    void recorderBusy(bool busy) override { busyLine_.report(busy); }
    void status(const std::string& text) {
        std::lock_guard lock(mutex_);
        status_ = text;
    }
    BusyLine& busyLine() { return busyLine_; }

    // Waits up to one tick; the next request, if any, and whether the job has finished.
    std::shared_ptr<MessageRequest> next(bool& finished, std::string& status) {
        std::unique_lock lock(mutex_);
        // Wakes early on a new request or on the end of the job. Otherwise it returns after one
        // tick so the caller can redraw the progress.
        wake_.wait_for(lock, PROGRESS_TICK, [this] { return finished_ || !requests_.empty(); });
        // The job counts as finished only once the queue is drained, so requests posted just
        // before finished() are still answered.
        finished = finished_ && requests_.empty();
        status = status_;
        if (requests_.empty())
            return nullptr;
        auto request = requests_.front();
        requests_.pop_front();
        return request;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<MessageRequest>> requests_;
    std::string status_;
    bool finished_ = false;
    BusyLine busyLine_;
};

std::atomic<TerminalHost*> activeHost{nullptr};

void drawProgress(const Job& job, const std::string& status) {
    if (!progressShown())
        return;
    std::string line;
    if (const auto percent = job.progressPercent()) {
        const int p = std::clamp(*percent, 0, 100);
        // For example, 45% gives 45 * 30 / 100 = 13 '#' followed by 17 '-'.
        const int filled = p * BAR_WIDTH / 100;
        line = std::string(job.title()) + " [" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(BAR_WIDTH - filled), '-') + "] " + std::to_string(p) + "%";
        if (const std::string detail = job.progressText(); !detail.empty())
            line += " " + detail;
    } else if (!status.empty()) {
        line = std::string(job.title()) + ": " + status;
    } else {
        return;
    }
    showProgressLine(line);
}

} // namespace

bool progressShown() {
    static const bool terminal = isatty(STDERR_FILENO) != 0;
    return terminal;
}

void showProgressLine(const std::string& line) {
    if (!progressShown())
        return;
    // \r returns to the start of the line and ESC [K erases to its end, so each line overwrites
    // the previous one without leaving a newline.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    setProgressLineShown(true);
}

void clearProgressLine() {
    if (progressLineShown()) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        setProgressLineShown(false);
    }
}

void postStatusText(const std::string& text) {
    if (TerminalHost* host = activeHost.load())
        host->status(text);
}

void BusyLine::showIfDue() {
    // exchange reads and clears the flag in one step, so several busy reports between two ticks
    // print a single line.
    if (!pending_.exchange(false))
        return;
    clearProgressLine();
    std::cerr << RECORDER_BUSY << std::endl;
}

int TerminalAsker::ask(int type, const std::string& text) {
    clearProgressLine();
    const int buttons = type & MSG_BUTTONS_MASK;
    // Anything but a yes/no question is a report. It is written out and acknowledged with OK,
    // whatever the preset answer is.
    if (buttons != MSG_YES_NO && buttons != MSG_YES_NO_CANCEL) {
        std::cerr << text << std::endl;
        return ANSWER_OK;
    }
    if (preset_ == PresetAnswer::Yes)
        return ANSWER_YES;
    if (preset_ == PresetAnswer::No)
        return ANSWER_NO;
    const bool withCancel = buttons == MSG_YES_NO_CANCEL;
    for (;;) {
        std::cerr << text << (withCancel ? " [y]es/[n]o/[c]ancel: " : " [y]es/[n]o: ") << std::flush;
        std::string line;
        if (!readAnswerLine(line)) {
            if (pendingInterrupt() == 0) // else the notice of the interrupt ended the line
                std::cerr << std::endl;
            // End of input, or Ctrl+C during the read, gives Cancel when it is offered and No
            // otherwise.
            return withCancel ? ANSWER_CANCEL : ANSWER_NO;
        }
        const std::string answer = lowered(line);
        if (answer == "y" || answer == "yes")
            return ANSWER_YES;
        if (answer == "n" || answer == "no")
            return ANSWER_NO;
        if (withCancel && (answer == "c" || answer == "cancel"))
            return ANSWER_CANCEL;
    }
}

int runTerminalJob(Job& job, TerminalAsker& asker) {
    TerminalHost host;
    job.setHost(&host);
    activeHost.store(&host);
    const JobInterrupts interrupts(job);
    std::thread worker = startWorker([&job] { job.run(); });
    // Each pass serves at most one request and then loops without drawing, so queued questions are
    // answered back to back. Progress is drawn only on passes that had no request.
    for (bool finished = false; !finished;) {
        std::string status;
        const auto request = host.next(finished, status);
        if (request) {
            // A question that arrives after Ctrl+C is left unanswered: the job stops within a slice.
            // A report, a failure above all, is still shown.
            if (!job.cancelled() || !isQuestion(request->type()))
                request->answer(asker.ask(request->type(), request->text()));
            continue;
        }
        host.busyLine().showIfDue();
        if (!finished)
            drawProgress(job, status);
    }
    // The join comes before activeHost is cleared and before the host goes out of scope, because
    // the worker reaches the host through job.setHost.
    worker.join();
    activeHost.store(nullptr);
    job.setHost(nullptr);
    clearProgressLine();
    // A caught signal takes precedence over the job's result, but only after the terminal has been
    // restored.
    if (const int signal = interrupts.signal())
        throw Interrupted{signal};
    return job.result();
}

} // namespace korvel::cli
