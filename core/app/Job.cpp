#include "app/Job.h"

#include "app/Errors.h"
#include "app/Format.h"
#include "app/LocalText.h"
#include "app/Messages.h"
#include "app/Trace.h"
#include "device/Device.h"

#include <cstdarg>
#include <exception>

namespace korvel {

namespace {

std::atomic<int> uninterruptibleBodies{0};
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

// Counts the body of a job that cannot be cancelled while it runs.
class UninterruptibleBody {
public:
    explicit UninterruptibleBody(bool counts) : counts_(counts) {
        if (counts_)
            uninterruptibleBodies.fetch_add(1);
    }
    ~UninterruptibleBody() {
        if (counts_)
            uninterruptibleBodies.fetch_sub(1);
    }
    UninterruptibleBody(const UninterruptibleBody&) = delete;
    UninterruptibleBody& operator=(const UninterruptibleBody&) = delete;

private:
    const bool counts_;
};

} // namespace

bool uninterruptibleJobRunning() noexcept {
    return uninterruptibleBodies.load() > 0;
}

int Asker::askf(int type, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = vlocalFormat(fmt, args);
    va_end(args);
    return ask(type, text);
}

void MessageRequest::answer(int button) {
    {
        std::lock_guard lock(mutex_);
        answer_ = button;
    }
    answered_.notify_all();
}

std::optional<int> MessageRequest::waitFor(std::chrono::milliseconds slice) {
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, slice, [this] { return answer_.has_value(); });
    return answer_;
}

int Job::ask(int type, const std::string& text) {
    // Without a host nobody can answer: the dialog is gone, which is a cancellation.
    if (host_ == nullptr)
        throw CancelException{};
    const bool answeredAfterCancel = !isQuestion(type) && host_->showsReportsAfterCancel();
    auto request = std::make_shared<MessageRequest>(type, text);
    host_->post(request);
    for (;;) {
        if (const auto answer = request->waitFor(ASK_SLICE))
            return *answer;
        if (cancelled() && !answeredAfterCancel)
            throw CancelException{};
    }
}

void Job::recorderBusy(bool busy) {
    if (host_ != nullptr)
        host_->recorderBusy(busy);
}

void Job::throwIfCancelled() const {
    if (cancelled())
        throw CancelException{};
}

void Job::report(const std::string& text) {
    try {
        ask(MSG_ICON_EXCLAMATION, text);
    } catch (const CancelException&) {
        // The dialog was cancelled while the report waited: it is dropped.
    }
}

void Job::run() {
    try {
        const UninterruptibleBody counted(cancelStyle() == CancelStyle::None);
        Execute();
    } catch (const Device::DeviceIOError&) {
        report(DEVICE_IO_ERROR);
    } catch (const Exception& e) {
        report(e.message());
    } catch (const std::exception& e) {
        // Not one of the program's own errors: ends quietly like any other, but leaves a trace.
        trace("job \"%s\" stopped: %s\n", title(), e.what());
    } catch (...) {
        // Cancellation, an unreadable recording, or the silent abort after the user was told.
    }
    if (host_ != nullptr)
        host_->finished();
}

} // namespace korvel
