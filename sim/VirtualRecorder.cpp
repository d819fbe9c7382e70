/*
 * Serves the virtual recorder on one background thread. start() prepares the volume, writes the
 * first log records, creates an eventfd for wake-ups and opens the link. serve() then polls the
 * wake descriptor and the line, runs timed tasks, and feeds received bytes through readRequests()
 * and parseRequests() into handle(). handle() records the request and builds the reply under the
 * mutex, then sends the reply and carries out the outcome's volume and timer work outside the
 * lock. Recorder state and the request list are shared with the test accessors through the mutex;
 * the line, volume, inbox and tasks belong to the serving thread, or to start()/stop() while it is
 * not running.
 */
#include "VirtualRecorder.h"

#include "Bytes.h"
#include "Catalogue.h"
#include "Diagnostics.h"
#include "Dispatch.h"
#include "EventLog.h"
#include "Line.h"
#include "Maintenance.h"
#include "Posix.h"
#include "RecorderState.h"
#include "Volume.h"
#include "VolumeMount.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

namespace korvel::sim {

namespace {

using namespace std::chrono_literals;

// A request that announces more is still recorded and counted toward hang-up faults; only its
// payload is skipped, through discardLeft.
constexpr uint32_t MAX_PAYLOAD = 64 * 1024; // longer requests are drained, not kept
// Measured from lastByte, and armed only while no stall fault holds, so a stall never costs a
// partial request its bytes.
constexpr auto REQUEST_GAP = 500ms;         // a request whose bytes stop for this long is dropped
constexpr auto REMOUNT_TIME = 300ms;        // the volume is away this long when it is re-presented
constexpr auto HANGUP_DELAY = 200ms;        // lets the PC take the full-format reply before the line drops
constexpr size_t MAX_KEPT_REQUESTS = 4096;
// Cleared from the status word by fullFormatDown().
constexpr uint16_t STATUS_FULL_FORMAT_ADVISED = 0x8000;

} // namespace

// Member order matters: options is declared first, so recorder and volume are built from the
// already moved-in copy.
struct VirtualRecorder::State {
    explicit State(Options o)
        : options(std::move(o)), recorder(options), volume(options.mediaRoot, options.serial) {}

    Options options;

    // Recorder state, guarded by mutex.
    mutable std::mutex mutex;
    RecorderState recorder;
    std::vector<Request> requests;

    // The link and the volume: touched by the serving thread, or by start()/stop() while it is not running.
    Line line;
    VolumeMount volume;
    // eventfd that kick() writes to interrupt poll(); -1 while closed, and kick() then does
    // nothing.
    int wake = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Deferred actions with their due times, kept unsorted; runDueTasks() picks the earliest, and
    // serve() bounds its poll timeout by all of them.
    std::vector<std::pair<SteadyClock::time_point, std::function<void()>>> tasks;
    // Received bytes not yet consumed as complete requests; a partial frame waits here for the
    // next read.
    Bytes inbox;
    // Payload bytes of an oversized request still to be skipped, possibly across several reads.
    uint64_t discardLeft = 0;
    // Time of the last read that delivered bytes; together with REQUEST_GAP it decides when
    // unfinished input is dropped.
    SteadyClock::time_point lastByte{};

    // Adds 1 to the eventfd counter so a blocked poll() in serve() returns and rechecks stopping
    // and the faults; the write result is ignored, and a counter that is already nonzero keeps the
    // descriptor readable anyway.
    void kick() const {
        if (wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
        }
    }

    // Takes the mutex itself, so callers must not hold it; a test can add or clear a stall at any
    // moment, so the loops ask again on every pass.
    bool stalled() const {
        std::lock_guard lock(mutex);
        return recorder.faults.stalls();
    }

    // Callers catch a failure from line.open; on success there is no leftover input or pending
    // discard from an earlier connection.
    void openLink() {
        line.open(options.linkPath);
        inbox.clear();
        discardLeft = 0;
    }

    // Does nothing when the line is already closed, so it can follow a hang-up or a format without
    // harm to the state.
    void closeLink() {
        if (!line.isOpen())
            return;
        line.close();
        inbox.clear();
        discardLeft = 0;
    }

    void schedule(SteadyClock::duration delay, std::function<void()> task) {
        tasks.emplace_back(SteadyClock::now() + delay, std::move(task));
    }

    // Runs each task whose time has come, earliest first, until none is due. The task is moved out
    // and erased before it runs, because a task may schedule new tasks or clear the list
    // (fullFormatDown does), which would invalidate the iterator.
    void runDueTasks() {
        for (;;) {
            const auto now = SteadyClock::now();
            auto due = std::min_element(tasks.begin(), tasks.end(),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
            if (due == tasks.end() || due->first > now)
                return;
            auto task = std::move(due->second);
            tasks.erase(due);
            task();
        }
    }

    // The PC sees the media detach and return REMOUNT_TIME later; if hide() fails nothing is
    // scheduled and the volume stays in place.
    void remountBriefly() {
        if (volume.hidden())
            return; // already away; it comes back on its own
        if (volume.hide())
            schedule(REMOUNT_TIME, [this] { volume.show(); });
    }

    // Clearing tasks first cancels any pending remount, which would otherwise show the volume in
    // the middle of the downtime. The link and volume come back, and a restart is logged, only
    // after fullFormatSeconds; a negative setting counts as zero, and 5 gives a 5 s downtime.
    void fullFormatDown() {
        tasks.clear();
        closeLink();
        volume.hide();
        emptyVolume(volume.current());
        {
            std::lock_guard lock(mutex);
            // The cast is needed because ~ promotes the 16-bit constant to int.
            recorder.statusWord &= static_cast<uint16_t>(~STATUS_FULL_FORMAT_ADVISED);
            recorder.uploads = {};
            recorder.busyRounds = 0;
            recorder.errorPending = false;
        }
        const auto downtime = std::chrono::duration<double>(std::max(0.0, options.fullFormatSeconds));
        schedule(std::chrono::duration_cast<SteadyClock::duration>(downtime), [this] {
            volume.show();
            // A failure to reopen is only noted: the thread keeps serving its tasks without a
            // link, and no restart record is logged.
            try {
                openLink();
                std::lock_guard lock(mutex);
                recorder.log.add(event::START_AFTER_RESET, recorder.clockNow());
            } catch (const std::exception& e) {
                note(std::string("the link does not come back after the format: ") + e.what());
            }
        });
    }

    void serve() {
        for (;;) {
            // The lambda narrows timeout to the nearest deadline, rounded up to whole milliseconds
            // so poll never wakes just short of it: 1.2 ms left gives 2, a past deadline gives 0,
            // and waits are capped at 60 s. With no deadline, timeout stays -1 and poll waits for
            // a descriptor.
            const auto now = SteadyClock::now();
            int timeout = -1;
            auto until = [&](SteadyClock::time_point t) {
                const auto ms =
                    std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(t - now).count());
                if (timeout < 0 || ms < timeout)
                    timeout = static_cast<int>(std::min<long>(ms, 60000));
            };
            for (const auto& task : tasks)
                until(task.first);
            const bool stall = stalled();
            if (!stall && (!inbox.empty() || discardLeft > 0))
                until(lastByte + REQUEST_GAP);

            // Slot 0 is always the wake eventfd; slots 1 and 2 keep fd -1, which poll ignores,
            // unless the line is up, and the master is left out during a stall so the PC's bytes
            // stay unread.
            pollfd fds[3] = {{wake, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
            if (line.up()) {
                fds[1] = {line.watcher(), POLLIN, 0};
                if (!stall)
                    fds[2] = {line.master(), POLLIN, 0};
            }
            // Taken before poll: if a task below closes or reopens the line, this round's revents
            // belong to the old line and are not applied.
            const unsigned generation = line.generation();
            // EINTR retries at once; other errors are noted and retried after 50 ms so a
            // persistent error does not spin the loop.
            if (::poll(fds, 3, timeout) < 0) {
                if (errno != EINTR) {
                    note(std::string("poll: ") + std::strerror(errno));
                    std::this_thread::sleep_for(50ms);
                }
                continue;
            }
            // Draining the counter makes the next poll block again.
            if (fds[0].revents & POLLIN) {
                uint64_t value;
                [[maybe_unused]] auto r = ::read(wake, &value, sizeof value);
            }
            if (stopping)
                return;
            // Tasks run before the line is touched because they may close or reopen it.
            runDueTasks();
            if (generation != line.generation() || !line.up())
                continue;
            if (fds[1].revents & POLLIN)
                line.takeCloses();
            // POLLHUP and POLLERR also lead to a read, so the error path of line.read decides what
            // happens next.
            if (fds[2].revents & (POLLIN | POLLHUP | POLLERR))
                readRequests();
            // A header that arrives at t=0 and whose payload never follows is dropped at the first
            // pass at or after t=500 ms, so the next request parses from an empty inbox.
            if (line.up() && (!inbox.empty() || discardLeft > 0) && !stalled() &&
                SteadyClock::now() - lastByte >= REQUEST_GAP) {
                if (!inbox.empty())
                    note("dropped " + std::to_string(inbox.size()) + " bytes of an unfinished request");
                inbox.clear();
                discardLeft = 0;
            }
        }
    }

    // Reads in chunks of up to 4096 bytes and parses after each one, so a complete request is
    // answered before more input is taken. The loop ends on EAGAIN, a down line or a stall; EINTR
    // retries.
    void readRequests() {
        uint8_t buffer[4096];
        while (line.up() && !stalled()) {
            const ssize_t n = line.read(buffer, sizeof buffer);
            if (n > 0) {
                lastByte = SteadyClock::now();
                inbox.insert(inbox.end(), buffer, buffer + n);
                parseRequests();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                std::this_thread::sleep_for(50ms); // the line reports trouble: do not spin on it
            return;
        }
    }

    // A frame is FRAME_MARK, an opcode byte, a 4-byte length read by getU32 and that many payload
    // bytes. Parsing stops when the line goes down (handle may hang up) or a stall appears,
    // leaving the unconsumed rest in inbox.
    void parseRequests() {
        size_t at = 0;
        while (line.up() && !stalled()) {
            // Skips as much of the owed payload as is buffered: with 70000 owed and 4000 buffered,
            // 66000 remain and the break waits for the next read.
            if (discardLeft > 0) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(discardLeft, inbox.size() - at));
                at += n;
                discardLeft -= n;
                if (discardLeft > 0)
                    break;
                continue;
            }
            // With no mark ahead, mark equals inbox.size(), so every remaining byte is skipped and
            // the size check below stops the loop.
            const size_t mark = static_cast<size_t>(
                std::find(inbox.begin() + static_cast<std::ptrdiff_t>(at), inbox.end(), FRAME_MARK) -
                inbox.begin());
            if (mark > at) {
                note("skipped " + std::to_string(mark - at) + " bytes that do not start a request");
                at = mark;
            }
            // Six header bytes are needed before the length can be read.
            if (inbox.size() - at < 6)
                break;
            Request request;
            request.opcode = inbox[at + 1];
            request.length = getU32(&inbox[at + 2]);
            if (request.length > MAX_PAYLOAD) {
                note("request " + hex2(request.opcode) + " announces " + std::to_string(request.length) +
                     " payload bytes; drained unanswered");
                at += 6;
                discardLeft = request.length;
                std::lock_guard lock(mutex);
                if (received(request))
                    hangUpNow();
                continue;
            }
            // The header stays in inbox until its whole payload has arrived.
            if (inbox.size() - at < 6 + static_cast<size_t>(request.length))
                break;
            const auto begin = inbox.begin() + static_cast<std::ptrdiff_t>(at + 6);
            request.payload.assign(begin, begin + request.length);
            at += 6 + request.length;
            handle(request);
        }
        if (!line.up())
            return; // the inbox went with the link
        // Only consumed bytes are removed, so a partial frame stays at the front.
        inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(std::min(at, inbox.size())));
    }

    void hangUpNow() {
        note("hanging up");
        closeLink();
    }

    // Keeps the request (mutex held); true when a hang-up fault says the line drops now.
    bool received(const Request& request) {
        // Dropping the oldest half at 4096 leaves 2049 requests after the push.
        if (requests.size() >= MAX_KEPT_REQUESTS)
            requests.erase(requests.begin(), requests.begin() + MAX_KEPT_REQUESTS / 2);
        requests.push_back(request);
        // countRequest() reports whether a hang-up fault fires on this request.
        return recorder.faults.countRequest();
    }

    // Recording and building the reply share one lock, so a test never sees a request without its
    // effect on the state; sending and the file and timer work happen after the lock is released,
    // so the test accessors are not held up meanwhile.
    void handle(const Request& request) {
        Outcome outcome;
        {
            std::lock_guard lock(mutex);
            outcome.hangUp = received(request);
            if (!outcome.hangUp) {
                // No data means no framed reply; the outcome flags are still acted on below.
                std::optional<Bytes> data = respond(request, recorder, options, volume, outcome);
                if (data)
                    outcome.wire = recorder.faults.frameReply(request.opcode, std::move(*data));
            }
        }
        if (outcome.hangUp) {
            hangUpNow();
            return;
        }
        // The reply goes out before the remount, the Manager write or the format, so the PC
        // receives it while the link and volume are still in place.
        line.send(outcome.wire, wake, stopping);
        if (outcome.remount)
            remountBriefly();
        if (outcome.managerImage) {
            // current() is the hidden path while the volume is away, so the image lands where the
            // files are.
            writeManager(volume.current(), *outcome.managerImage);
            remountBriefly();
        }
        if (outcome.fullFormat)
            schedule(HANGUP_DELAY, [this] { fullFormatDown(); });
    }
};

VirtualRecorder::VirtualRecorder(Options options) : state_(std::make_unique<State>(std::move(options))) {}

// Exceptions from stop() are swallowed because a destructor that throws would terminate the
// program.
VirtualRecorder::~VirtualRecorder() {
    try {
        stop();
    } catch (...) {
    }
}

// The volume and log are ready before the link opens, so the first request already finds them. A
// link failure closes the eventfd again and rethrows; running twice, or missing paths, throws
// before anything is touched.
void VirtualRecorder::start() {
    State& s = *state_;
    if (s.thread.joinable())
        throw std::logic_error("the virtual recorder is already running");
    if (s.options.linkPath.empty() || s.options.mediaRoot.empty())
        throw std::invalid_argument("the virtual recorder needs a link path and a media root");
    s.volume.prepare();
    {
        std::lock_guard lock(s.mutex);
        s.recorder.startLog(s.options, s.volume.path());
    }
    // Non-blocking, so kick() never waits and the drain in serve() never blocks.
    s.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s.wake < 0)
        throwErrno("eventfd");
    try {
        s.openLink();
    } catch (...) {
        closeFd(s.wake);
        throw;
    }
    // Reset before the thread starts so a flag left from an earlier stop() does not end the new
    // run at once.
    s.stopping = false;
    s.thread = std::thread([&s] { s.serve(); });
}

// Also works when the thread is not running. Tasks are cleared only after the join, then
// volume.show() brings back a volume that a remount or a format left hidden.
void VirtualRecorder::stop() {
    State& s = *state_;
    if (s.thread.joinable()) {
        s.stopping = true;
        s.kick();
        s.thread.join();
    }
    s.tasks.clear();
    s.closeLink();
    s.volume.show();
    closeFd(s.wake);
}

const std::filesystem::path& VirtualRecorder::linkPath() const {
    return state_->options.linkPath;
}

std::filesystem::path VirtualRecorder::volumeRoot() const {
    return state_->volume.path();
}

std::string VirtualRecorder::volumeLabel() const {
    return state_->volume.label();
}

// Returns a copy taken under the lock, so the caller can hold it while serving goes on.
std::vector<Request> VirtualRecorder::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

void VirtualRecorder::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
}

// The kick makes serve() rebuild its poll set at once, which a new or cleared stall needs.
void VirtualRecorder::addFault(const Fault& fault) {
    {
        std::lock_guard lock(state_->mutex);
        state_->recorder.faults.add(fault);
    }
    state_->kick();
}

void VirtualRecorder::clearFaults() {
    {
        std::lock_guard lock(state_->mutex);
        state_->recorder.faults.clear();
    }
    state_->kick();
}

void VirtualRecorder::setBattery(uint16_t level, bool charging) {
    std::lock_guard lock(state_->mutex);
    state_->recorder.batteryLevel = level;
    state_->recorder.charging = charging;
}

void VirtualRecorder::setInputLevels(std::optional<std::pair<uint16_t, uint16_t>> levels) {
    std::lock_guard lock(state_->mutex);
    if (levels)
        state_->recorder.heldInput = std::array<uint16_t, 2>{levels->first, levels->second};
    else
        state_->recorder.heldInput.reset();
}

uint32_t VirtualRecorder::pin() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorder.pin;
}

uint32_t VirtualRecorder::clock() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorder.clockNow();
}

std::vector<uint8_t> VirtualRecorder::lastFirmware() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorder.lastFirmware;
}

std::vector<uint8_t> VirtualRecorder::lastManager() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorder.lastManager;
}

std::vector<uint8_t> VirtualRecorder::eventLog() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorder.log.bytes();
}

} // namespace korvel::sim
