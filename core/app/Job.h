// The contract of a long job: its body runs on one worker thread while a host (the GUI's
// progress dialog, the CLI's terminal) shows progress, answers questions and may cancel it.
#pragma once

#include "app/Ask.h"
#include "app/BusyWait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvel {

// The result a finished job reports when it ran to its end.
inline constexpr int JOB_COMPLETE = 1;
// The starting result of most jobs: what a cancelled or failed run ends with.
inline constexpr int JOB_NOT_COMPLETE = 2;

// A question on its way from the worker to the user-interface thread. Shared by both sides, so a
// host that answers late (or never) cannot touch a worker that has already gone.
class MessageRequest {
public:
    MessageRequest(int type, std::string text) : type_(type), text_(std::move(text)) {}

    int type() const { return type_; }
    const std::string& text() const { return text_; }

    // User-interface side: stores the button pressed and wakes the worker.
    void answer(int button);
    // Worker side: the answer, if it arrives within slice.
    std::optional<int> waitFor(std::chrono::milliseconds slice);

private:
    const int type_;
    const std::string text_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<int> answer_;
};

// The side of a job that faces the user. Called from the worker thread; an implementation hands
// the work over to its user-interface thread and returns without waiting.
class JobHost {
public:
    virtual ~JobHost() = default;
    // A question or report for the user; the answer comes back through request->answer().
    // A host whose dialog has ended drops it unanswered.
    virtual void post(std::shared_ptr<MessageRequest> request) = 0;
    // The names of the two files the job works on now (signing: the source and its ".dsg").
    virtual void showPaths(const std::string& source, const std::string& destination) {
        (void)source;
        (void)destination;
    }
    // The recorder has kept the job waiting for a while (true: the user is told it is busy), or that
    // wait has ended (false).
    virtual void recorderBusy(bool busy) { (void)busy; }
    // The job body has ended, however it ended; result() is final from here on.
    virtual void finished() = 0;
    // True when the host still shows reports (messages without a question) once the job was
    // cancelled, as a terminal does; a dialog that has ended drops them.
    virtual bool showsReportsAfterCancel() const { return false; }
};

// How the job's dialog reacts to Cancel, Esc or closing it.
enum class CancelStyle {
    Default,     // the dialog ends at once with 2; the worker stops at its next check
    Cooperative, // the dialog asks the worker to stop and stays open until it has
    None,        // the job cannot be cancelled
};

// True while the body of a job that cannot be cancelled runs (an upload): a signal must not end the
// program then. Async-signal-safe.
bool uninterruptibleJobRunning() noexcept;

class Job : public Asker, public BusyWaitWatcher {
public:
    explicit Job(int startingResult) : result_(startingResult) {}
    ~Job() override = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // The job body, run on the worker thread.
    virtual void Execute() = 0;
    // The dialog's title.
    virtual const char* title() const = 0;
    virtual CancelStyle cancelStyle() const { return CancelStyle::Default; }
    // Progress as the dialog's bar shows it (0-100), or nothing for a job without a bar.
    virtual std::optional<int> progressPercent() const { return std::nullopt; }
    // A line of detail beside the bar (files and bytes done), or nothing.
    virtual std::string progressText() const { return {}; }

    void setHost(JobHost* host) { host_ = host; }

    // The worker's thread procedure: Execute, then the report of what stopped it, then finished().
    // A DeviceIOError is reported as "Device I/O error", an Exception by its message; a
    // cancellation, a KorvelWavFile::Exception, the silent abort and anything else end quietly.
    void run();

    // User-interface side: asks the job to stop at its next check.
    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }
    int result() const { return result_.load(); }

    // Worker side: puts a question to the user and waits for the answer in slices of 100 ms,
    // throwing CancelException after a slice in which the job was cancelled (a report to a host
    // that shows reports after a cancel is waited for).
    int ask(int type, const std::string& text) override;

    static constexpr std::chrono::milliseconds ASK_SLICE{100};

    // Worker side, while the job waits for the recorder: the host hears of a long busy wait, and a
    // cancelled job stops waiting with CancelException (a job that cannot be cancelled waits on).
    void recorderBusy(bool busy) override;
    void checkCancelled() const override {
        if (cancelStyle() != CancelStyle::None)
            throwIfCancelled();
    }

protected:
    void setResult(int result) { result_.store(result); }
    // Throws CancelException when the job was cancelled.
    void throwIfCancelled() const;
    JobHost* host() const { return host_; }

private:
    void report(const std::string& text);

    JobHost* host_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> result_;
};

} // namespace korvel
