#include "VirtualRecorder.h"

#include "Bytes.h"
#include "DemoContent.h"
#include "EventLog.h"
#include "Volume.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace korvel::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint8_t FRAME_MARK = 0x55;
constexpr uint8_t REPLY_BIT = 0x80;
constexpr uint32_t MAX_PAYLOAD = 64 * 1024; // longer requests are drained, not kept
constexpr auto REQUEST_GAP = 500ms;         // a request whose bytes stop for this long is dropped
constexpr auto WRITE_TIMEOUT = 1000ms;      // a reply the PC does not take within this is dropped
constexpr auto REMOUNT_TIME = 300ms;        // the volume is away this long when it is re-presented
constexpr auto FAST_FORMAT_TIME = 1000ms;   // busy while a fast format runs
constexpr auto HANGUP_DELAY = 200ms;        // lets the PC take the full-format reply before the line drops
constexpr size_t MAX_KEPT_REQUESTS = 4096;
constexpr uint16_t STATUS_FULL_FORMAT_ADVISED = 0x8000;
constexpr uint32_t FACTORY_TIMER_START = 946684800; // 2000-01-01 00:00:00
constexpr uint8_t WATERMARK_READ = 0x5E;

namespace op {
constexpr uint8_t IDENTITY = 0x00, PIN_CHECK = 0x01, PIN_READ = 0x02, PIN_SET = 0x03, CLOCK_READ = 0x06,
                  CLOCK_SET = 0x07, TIMER_READ = 0x08, TIMER_WRITE = 0x09, STATUS = 0x0A,
                  FIRMWARE_BLOCK = 0x0C, PROFILE_SAVE = 0x40, PROFILE_LOAD = 0x41, LEVEL = 0x4A,
                  FORMAT = 0x4B, DELETE = 0x4C, BATTERY = 0x4D, LEVELS = 0x50, MANAGER_BLOCK = 0x51,
                  CLOCK_SERVICE = 0x59, LOG_LENGTH = 0x5A, LOG_PAGE = 0x5B, REMOUNT = 0x66, MEMORY = 0x67,
                  DISCONNECT = 0x68;
} // namespace op

enum class Shape { Query, Command, Exchange, HeaderReply, HeaderOnly };

struct OpcodeInfo {
    uint8_t opcode;
    Shape shape;
    int request; // payload bytes; -1: a zero-terminated text
    uint32_t reply;
};

constexpr OpcodeInfo CATALOGUE[] = {
    {0x00, Shape::Query, 0, 20},      {0x01, Shape::Exchange, 4, 1}, {0x02, Shape::Query, 0, 4},
    {0x03, Shape::Command, 4, 0},     {0x06, Shape::Query, 0, 4},    {0x07, Shape::Command, 4, 0},
    {0x08, Shape::Exchange, 1, 16},   {0x09, Shape::Command, 16, 0}, {0x0A, Shape::Query, 0, 2},
    {0x0C, Shape::Command, 260, 0},   {0x0E, Shape::Query, 0, 4},    {0x0F, Shape::Command, 4, 0},
    {0x10, Shape::Query, 0, 2},       {0x11, Shape::Command, 2, 0},  {0x12, Shape::Query, 0, 2},
    {0x13, Shape::Command, 2, 0},     {0x14, Shape::Query, 0, 4},    {0x15, Shape::Command, 4, 0},
    {0x40, Shape::Command, 1, 0},     {0x41, Shape::Command, 1, 0},  {0x42, Shape::Query, 0, 1},
    {0x43, Shape::Command, 1, 0},     {0x44, Shape::Query, 0, 3},    {0x45, Shape::Command, 3, 0},
    {0x46, Shape::Query, 0, 2},       {0x47, Shape::Command, 2, 0},  {0x48, Shape::Query, 0, 4},
    {0x49, Shape::Command, 4, 0},     {0x4A, Shape::Query, 0, 2},    {0x4B, Shape::Command, 1, 0},
    {0x4C, Shape::Command, -1, 0},    {0x4D, Shape::Query, 0, 3},    {0x4E, Shape::Query, 0, 1},
    {0x4F, Shape::Command, 1, 0},     {0x50, Shape::Query, 0, 4},    {0x51, Shape::Command, 260, 0},
    {0x52, Shape::Query, 0, 1},       {0x53, Shape::Command, 1, 0},  {0x54, Shape::Query, 0, 1},
    {0x55, Shape::Command, 1, 0},     {0x59, Shape::Command, 8, 0},  {0x5A, Shape::Query, 0, 4},
    {0x5B, Shape::Exchange, 4, 256},  {0x5D, Shape::Command, 1, 0},  {0x5E, Shape::Query, 0, 1},
    {0x66, Shape::HeaderReply, 0, 0}, {0x67, Shape::Query, 0, 16},   {0x68, Shape::HeaderOnly, 0, 0},
};

const OpcodeInfo* findOpcode(uint8_t opcode) {
    for (const OpcodeInfo& info : CATALOGUE)
        if (info.opcode == opcode)
            return &info;
    return nullptr;
}

Bytes le(uint32_t value, size_t size) {
    Bytes out;
    for (size_t i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

constexpr uint8_t NO_EVENT = 0xFF;

// One setting as the recorder keeps it: raw bytes, read with one opcode and written with the other.
struct SettingInfo {
    uint8_t read;
    uint8_t write;
    uint8_t eventCode; // logged when a write changes the value
    size_t eventBytes; // the leading value bytes that the log record carries
    Bytes factory;
};

const std::vector<SettingInfo>& settingTable() {
    static const std::vector<SettingInfo> table = {
        {0x0E, 0x0F, event::SAMPLE_RATE, 4, le(16000, 4)}, // 16000 Hz
        {0x10, 0x11, event::AUDIO_FORMAT, 1, le(2, 2)},    // PCM-16
        {0x12, 0x13, event::CHANNELS, 1, le(1, 2)},        // mono
        {0x14, 0x15, event::RING_DURATION, 4, le(0, 4)},   // loop recording off
        {0x42, 0x43, event::AUDIO_SOURCE, 1, {0x22}},      // internal microphone on both halves
        {0x44, 0x45, event::GAIN, 3, {0, 0, 1}},           // automatic gain, levels 0 dB
        {0x46, 0x47, event::VOX_LEVEL, 2, le(0, 2)},       // VOX off
        {0x48, 0x49, event::VOX_TIME, 4, le(10, 4)},       // VOX delay 10 s
        {0x4E, 0x4F, event::BUTTON, 1, {1}},               // button plays back
        {0x52, 0x53, event::MONITORING, 1, {0}},           // monitoring off
        {0x54, 0x55, event::LEDS, 1, {1}},                 // LEDs on
        {0x5E, 0x5D, NO_EVENT, 0, {0}}, // watermarks off (this pair reads with the higher opcode)
    };
    return table;
}

const SettingInfo* findSetting(uint8_t opcode, bool& isWrite) {
    for (const SettingInfo& s : settingTable()) {
        if (s.read == opcode || s.write == opcode) {
            isWrite = s.write == opcode;
            return &s;
        }
    }
    return nullptr;
}

using TimerRecord = std::array<uint8_t, 16>;

// Everything a profile holds: every setting and the five timers.
struct Settings {
    std::map<uint8_t, Bytes> values; // by read opcode
    std::array<TimerRecord, 5> timers{};
};

Settings factorySettings() {
    Settings s;
    for (const SettingInfo& info : settingTable())
        s.values[info.read] = info.factory;
    for (uint8_t i = 0; i < 5; ++i) {
        Bytes record;
        record.push_back(i);
        record.push_back(0);    // off
        record.push_back(0x3E); // Monday to Friday
        record.push_back(0);
        putU32(record, FACTORY_TIMER_START + 8 * 3600);
        putU32(record, 3600);
        putU32(record, 86400);
        std::copy(record.begin(), record.end(), s.timers[i].begin());
    }
    return s;
}

// The recorder counts its local wall-clock time as if it were UTC.
uint32_t recorderTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return static_cast<uint32_t>(now);
    return static_cast<uint32_t>(timegm(&local));
}

std::string hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

struct ActiveFault {
    Fault fault;
    long count = 0;
    bool spent = false;
};

struct Upload {
    bool active = false;
    bool failed = false;
    uint32_t nextSequence = 0;
    Bytes image;
};

// What handling one request leads to, beyond the bytes sent back.
struct Outcome {
    Bytes wire;
    bool hangUp = false;
    bool remount = false;
    bool fullFormat = false;
    bool managerWritten = false;
    Bytes managerImage;
};

} // namespace

struct VirtualRecorder::State {
    explicit State(Options o) : options(std::move(o)), started(SteadyClock::now()) {
        factory = factorySettings();
        factory.values[WATERMARK_READ] = {
            static_cast<uint8_t>(options.watermarking.value_or(options.demo) ? 1 : 0)};
        current = factory;
        for (auto& p : profiles)
            p = factory;
        pin = options.pin;
        statusWord = options.statusWord;
        clockBase = recorderTimeNow();
        clockSetAt = SteadyClock::now();
        for (const Fault& f : options.faults)
            faults.push_back({f});
    }

    Options options;
    const SteadyClock::time_point started;

    // Recorder state, guarded by mutex.
    mutable std::mutex mutex;
    uint32_t pin = 0;
    uint16_t statusWord = 0;
    Settings factory;
    Settings current;
    std::array<Settings, 4> profiles; // slot 0 stays the factory settings
    uint32_t clockBase = 0;
    SteadyClock::time_point clockSetAt;
    uint16_t batteryLevel = 80 * 256;
    bool charging = true;
    int busyRounds = 0;
    SteadyClock::time_point busyUntil{};
    bool errorPending = false;
    std::array<Upload, 2> uploads; // firmware, Manager
    Bytes lastFirmware;
    Bytes lastManager;
    EventLog log;
    bool logStarted = false;
    std::vector<Request> requests;
    std::vector<ActiveFault> faults;
    uint32_t noise = 0x2545F491;

    // The link and the volume: touched by the serving thread, or by start()/stop() while it is not running.
    int master = -1;
    int slave = -1;
    int watcher = -1;
    std::string slaveName;
    bool linkUp = false;
    unsigned linkGeneration = 0;
    int wake = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    bool volumeHidden = false;
    std::vector<std::pair<SteadyClock::time_point, std::function<void()>>> tasks;
    Bytes inbox;
    uint64_t discardLeft = 0;
    SteadyClock::time_point lastByte{};

    static void note(const std::string& text) { std::cerr << "korvel-sim: " << text << std::endl; }

    std::string label() const {
        char text[16];
        std::snprintf(text, sizeof text, "KRVL2_%05u", static_cast<unsigned>(options.serial));
        return text;
    }
    fs::path volumePath() const { return options.mediaRoot / label(); }
    fs::path hiddenPath() const { return options.mediaRoot / ("." + label() + "~"); }
    fs::path currentVolume() const { return volumeHidden ? hiddenPath() : volumePath(); }

    uint32_t clockNow() const {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(SteadyClock::now() - clockSetAt);
        return clockBase + static_cast<uint32_t>(elapsed.count());
    }

    void kick() const {
        if (wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
        }
    }

    bool stalled() const {
        std::lock_guard lock(mutex);
        return std::any_of(faults.begin(), faults.end(),
                           [](const ActiveFault& f) { return f.fault.kind == Fault::Kind::Stall; });
    }

    // ---- link ----

    void openLink() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0)
            throwErrno("posix_openpt");
        try {
            char name[128];
            if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0)
                throwErrno("pty setup");
            slaveName = name;
            // Holding the slave open keeps the line up while the PC closes and reopens its side.
            slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (slave < 0)
                throwErrno("open " + slaveName);
            termios tio{};
            if (tcgetattr(slave, &tio) != 0)
                throwErrno("tcgetattr");
            cfmakeraw(&tio);
            if (tcsetattr(slave, TCSANOW, &tio) != 0)
                throwErrno("tcsetattr");
            if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0)
                throwErrno("fcntl");
            // Closes of the slave tell when a PC lets go of the line.
            watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (watcher < 0 || inotify_add_watch(watcher, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
                throwErrno("inotify");
            publishLink();
        } catch (...) {
            closeFd(watcher);
            closeFd(slave);
            closeFd(master);
            throw;
        }
        inbox.clear();
        discardLeft = 0;
        linkUp = true;
        ++linkGeneration;
    }

    void publishLink() {
        const fs::path& link = options.linkPath;
        std::error_code ec;
        if (link.has_parent_path())
            fs::create_directories(link.parent_path(), ec);
        const auto status = fs::symlink_status(link, ec);
        if (fs::exists(status) && !fs::is_symlink(status))
            throw std::runtime_error(link.string() + " exists and is not a symlink");
        fs::path temp = link;
        temp += ".new-" + std::to_string(::getpid());
        fs::remove(temp, ec);
        fs::create_symlink(slaveName, temp);
        fs::rename(temp, link); // replaces a stale link in one step
    }

    void withdrawLink() {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(options.linkPath, ec)) &&
            fs::read_symlink(options.linkPath, ec) == slaveName)
            fs::remove(options.linkPath, ec);
    }

    void closeLink() {
        if (master < 0)
            return;
        withdrawLink();
        closeFd(watcher);
        closeFd(slave);
        closeFd(master); // the PC's side sees the hang-up
        linkUp = false;
        ++linkGeneration;
        inbox.clear();
        discardLeft = 0;
    }

    // A PC closed the slave: forget the exclusive-use mark it may have left set. Unread replies stay:
    // this can run after the next PC has opened the line and asked something, so flushing here
    // could throw away that PC's answer; a PC empties the queues itself when it opens the line.
    void onSlaveClosed() {
        alignas(inotify_event) char buffer[4096];
        bool closed = false;
        for (;;) {
            const ssize_t n = ::read(watcher, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                if (ev->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                    closed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
        if (closed)
            ::ioctl(slave, TIOCNXCL);
    }

    // Writes one reply; a PC that does not read gets what fits within the write time-out.
    void send(const Bytes& bytes) {
        size_t done = 0;
        const auto deadline = SteadyClock::now() + WRITE_TIMEOUT;
        while (done < bytes.size() && master >= 0) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                note(std::string("reply write failed: ") + std::strerror(errno));
                return;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0 || stopping) {
                note("the PC takes no replies; " + std::to_string(bytes.size() - done) + " bytes dropped");
                return;
            }
            pollfd fds[2] = {{master, POLLOUT, 0}, {wake, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left.count())) > 0 && (fds[1].revents & POLLIN)) {
                uint64_t value;
                [[maybe_unused]] auto r = ::read(wake, &value, sizeof value);
            }
        }
    }

    // ---- volume ----

    bool hideVolume() {
        if (volumeHidden)
            return true;
        std::error_code ec;
        fs::rename(volumePath(), hiddenPath(), ec);
        if (ec) {
            note("cannot take the volume away: " + ec.message());
            return false;
        }
        volumeHidden = true;
        return true;
    }

    void showVolume() {
        if (!volumeHidden)
            return;
        std::error_code ec;
        fs::rename(hiddenPath(), volumePath(), ec);
        if (ec)
            note("cannot bring the volume back: " + ec.message());
        else
            volumeHidden = false;
    }

    void prepareVolume() {
        std::error_code ec;
        if (!fs::exists(volumePath(), ec) && fs::is_directory(hiddenPath(), ec)) {
            volumeHidden = true; // left behind by an interrupted remount
            showVolume();
        }
        fs::create_directories(volumePath() / "records");
    }

    void schedule(SteadyClock::duration delay, std::function<void()> task) {
        tasks.emplace_back(SteadyClock::now() + delay, std::move(task));
    }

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

    void remountBriefly() {
        if (volumeHidden)
            return; // already away; it comes back on its own
        if (hideVolume())
            schedule(REMOUNT_TIME, [this] { showVolume(); });
    }

    void fullFormatDown() {
        tasks.clear();
        closeLink();
        hideVolume();
        emptyVolume(currentVolume());
        {
            std::lock_guard lock(mutex);
            statusWord &= static_cast<uint16_t>(~STATUS_FULL_FORMAT_ADVISED);
            uploads = {};
            busyRounds = 0;
            errorPending = false;
        }
        const auto downtime = std::chrono::duration<double>(std::max(0.0, options.fullFormatSeconds));
        schedule(std::chrono::duration_cast<SteadyClock::duration>(downtime), [this] {
            showVolume();
            try {
                openLink();
                std::lock_guard lock(mutex);
                log.add(event::START_AFTER_RESET, clockNow());
            } catch (const std::exception& e) {
                note(std::string("the link does not come back after the format: ") + e.what());
            }
        });
    }

    // ---- requests ----

    void serve() {
        for (;;) {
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

            pollfd fds[3] = {{wake, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
            if (linkUp) {
                fds[1] = {watcher, POLLIN, 0};
                if (!stall)
                    fds[2] = {master, POLLIN, 0};
            }
            const unsigned generation = linkGeneration;
            if (::poll(fds, 3, timeout) < 0) {
                if (errno != EINTR) {
                    note(std::string("poll: ") + std::strerror(errno));
                    std::this_thread::sleep_for(50ms);
                }
                continue;
            }
            if (fds[0].revents & POLLIN) {
                uint64_t value;
                [[maybe_unused]] auto r = ::read(wake, &value, sizeof value);
            }
            if (stopping)
                return;
            runDueTasks();
            if (generation != linkGeneration || !linkUp)
                continue;
            if (fds[1].revents & POLLIN)
                onSlaveClosed();
            if (fds[2].revents & (POLLIN | POLLHUP | POLLERR))
                readRequests();
            if (linkUp && (!inbox.empty() || discardLeft > 0) && !stalled() &&
                SteadyClock::now() - lastByte >= REQUEST_GAP) {
                if (!inbox.empty())
                    note("dropped " + std::to_string(inbox.size()) + " bytes of an unfinished request");
                inbox.clear();
                discardLeft = 0;
            }
        }
    }

    void readRequests() {
        uint8_t buffer[4096];
        while (linkUp && !stalled()) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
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

    void parseRequests() {
        size_t at = 0;
        while (linkUp && !stalled()) {
            if (discardLeft > 0) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(discardLeft, inbox.size() - at));
                at += n;
                discardLeft -= n;
                if (discardLeft > 0)
                    break;
                continue;
            }
            const size_t mark = static_cast<size_t>(
                std::find(inbox.begin() + static_cast<std::ptrdiff_t>(at), inbox.end(), FRAME_MARK) -
                inbox.begin());
            if (mark > at) {
                note("skipped " + std::to_string(mark - at) + " bytes that do not start a request");
                at = mark;
            }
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
            if (inbox.size() - at < 6 + static_cast<size_t>(request.length))
                break;
            const auto begin = inbox.begin() + static_cast<std::ptrdiff_t>(at + 6);
            request.payload.assign(begin, begin + request.length);
            at += 6 + request.length;
            handle(request);
        }
        if (!linkUp)
            return; // the inbox went with the link
        inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(std::min(at, inbox.size())));
    }

    void hangUpNow() {
        note("hanging up");
        closeLink();
    }

    // Keeps the request; true when a hang-up fault says the line drops now.
    bool received(const Request& request) {
        if (requests.size() >= MAX_KEPT_REQUESTS)
            requests.erase(requests.begin(), requests.begin() + MAX_KEPT_REQUESTS / 2);
        requests.push_back(request);
        bool hangUp = false;
        for (ActiveFault& f : faults) {
            if (f.spent || f.fault.kind != Fault::Kind::HangUp)
                continue;
            if (++f.count >= f.fault.value) {
                f.spent = true;
                hangUp = true;
            }
        }
        return hangUp;
    }

    void handle(const Request& request) {
        Outcome outcome;
        {
            std::lock_guard lock(mutex);
            outcome.hangUp = received(request);
            if (!outcome.hangUp) {
                std::optional<Bytes> data = respond(request, outcome);
                if (data)
                    outcome.wire = frame(request.opcode, std::move(*data));
            }
        }
        if (outcome.hangUp) {
            hangUpNow();
            return;
        }
        send(outcome.wire);
        if (outcome.remount)
            remountBriefly();
        if (outcome.managerWritten) {
            writeManager(outcome.managerImage);
            remountBriefly();
        }
        if (outcome.fullFormat)
            schedule(HANGUP_DELAY, [this] { fullFormatDown(); });
    }

    // The reply header and data, bent by the faults that apply to this opcode.
    Bytes frame(uint8_t opcode, Bytes data) {
        uint8_t replyOpcode = opcode | REPLY_BIT;
        bool silent = false;
        bool shortHeader = false;
        for (ActiveFault& f : faults) {
            if (f.spent || f.fault.opcode != opcode)
                continue;
            switch (f.fault.kind) {
            case Fault::Kind::Silent:
                silent = true;
                break;
            case Fault::Kind::Length:
                data.resize(
                    static_cast<size_t>(std::max<long>(0, static_cast<long>(data.size()) + f.fault.value)));
                break;
            case Fault::Kind::NoReplyBit:
                replyOpcode = opcode;
                break;
            case Fault::Kind::ShortHeader:
                shortHeader = true;
                break;
            case Fault::Kind::Data:
                data.resize(static_cast<size_t>(f.fault.value));
                break;
            default:
                continue;
            }
            if (f.fault.once)
                f.spent = true;
        }
        if (silent)
            return {};
        Bytes wire{FRAME_MARK, replyOpcode};
        putU32(wire, static_cast<uint32_t>(data.size()));
        if (shortHeader) {
            wire.resize(3);
            return wire;
        }
        wire.insert(wire.end(), data.begin(), data.end());
        return wire;
    }

    // The recorder's answer to one request (mutex held); no value: nothing is sent back.
    std::optional<Bytes> respond(const Request& r, Outcome& outcome) {
        const OpcodeInfo* info = findOpcode(r.opcode);
        if (!info) {
            note("opcode " + hex2(r.opcode) + " is unknown; no answer");
            return std::nullopt;
        }
        if (info->shape == Shape::HeaderOnly)
            return std::nullopt; // the disconnect notice is not answered
        const bool sized =
            info->request < 0 ? !r.payload.empty() : r.payload.size() == static_cast<size_t>(info->request);
        if (!sized) {
            note("request " + hex2(r.opcode) + " with " + std::to_string(r.payload.size()) +
                 " payload bytes is ignored");
            return Bytes(info->reply, 0);
        }
        const uint8_t* p = r.payload.data();
        Bytes out;
        switch (r.opcode) {
        case op::IDENTITY:
            return identity();
        case op::PIN_CHECK:
            return Bytes{static_cast<uint8_t>(getU32(p) == pin ? 0 : 1)};
        case op::PIN_READ:
            putU32(out, pin);
            return out;
        case op::PIN_SET:
            setPin(getU32(p));
            return out;
        case op::CLOCK_READ:
            putU32(out, clockNow());
            return out;
        case op::CLOCK_SET:
            setClock(getU32(p), 0);
            return out;
        case op::CLOCK_SERVICE:
            setClock(getU32(p + 4), getU32(p));
            return out;
        case op::TIMER_READ:
            if (p[0] < 5)
                return Bytes(current.timers[p[0]].begin(), current.timers[p[0]].end());
            note("timer index " + std::to_string(p[0]) + " does not exist");
            out.assign(16, 0);
            out[0] = p[0];
            return out;
        case op::TIMER_WRITE:
            writeTimer(r.payload);
            return out;
        case op::STATUS:
            return status();
        case op::FIRMWARE_BLOCK:
        case op::MANAGER_BLOCK:
            uploadBlock(r, outcome);
            return out;
        case op::PROFILE_SAVE:
            if (p[0] >= 1 && p[0] <= 3) {
                profiles[p[0]] = current;
                log.add(event::SAVE_PROFILE, clockNow(), {p[0]});
            } else {
                note("profile slot " + std::to_string(p[0]) + " cannot be saved");
                errorPending = true;
            }
            return out;
        case op::PROFILE_LOAD:
            if (p[0] <= 3) {
                current = profiles[p[0]];
                log.add(event::LOAD_PROFILE, clockNow(), {p[0]});
            } else {
                note("profile slot " + std::to_string(p[0]) + " does not exist");
                errorPending = true;
            }
            return out;
        case op::LEVEL:
            putU16(out, inputLevel(0));
            return out;
        case op::LEVELS:
            putU16(out, inputLevel(0));
            putU16(out, inputLevel(1));
            return out;
        case op::FORMAT:
            format(p[0], outcome);
            return out;
        case op::DELETE:
            deleteFile(r.payload);
            return out;
        case op::BATTERY:
            putU16(out, batteryLevel);
            out.push_back(charging ? 1 : 0);
            return out;
        case op::LOG_LENGTH:
            putU32(out, static_cast<uint32_t>(log.bytes().size()));
            return out;
        case op::LOG_PAGE:
            return log.page(getU32(p));
        case op::REMOUNT:
            outcome.remount = true;
            return out;
        case op::MEMORY: {
            const uint64_t used = usedBytes(currentVolume());
            putU64(out, options.capacity);
            putU64(out, options.capacity > used ? options.capacity - used : 0);
            return out;
        }
        default:
            break;
        }
        bool isWrite = false;
        if (const SettingInfo* setting = findSetting(r.opcode, isWrite)) {
            Bytes& value = current.values[setting->read];
            if (!isWrite)
                return value;
            if (value != r.payload) {
                value = r.payload;
                if (setting->eventCode != NO_EVENT)
                    log.add(setting->eventCode, clockNow(),
                            Bytes(value.begin(), value.begin() + setting->eventBytes));
            }
            return out;
        }
        return Bytes(info->reply, 0);
    }

    Bytes identity() const {
        Bytes out;
        auto field = [&out](const std::string& text) {
            std::string padded = text.substr(0, 8);
            padded.resize(8, ' ');
            putText(out, padded);
        };
        field(options.model);
        field(options.firmware);
        putU16(out, options.serial);
        putU16(out, statusWord);
        return out;
    }

    void setPin(uint32_t value) {
        if (value == pin)
            return;
        const uint8_t action = pin == 0 ? 0 : value == 0 ? 2 : 1; // on, change, off
        pin = value;
        log.add(event::PIN_CHANGED, clockNow(), {action});
    }

    void setClock(uint32_t value, uint32_t id) {
        Bytes data;
        putU32(data, value);
        putU32(data, id);
        log.add(event::CHANGE_TIME, clockNow(), data);
        clockBase = value;
        clockSetAt = SteadyClock::now();
    }

    void writeTimer(const Bytes& record) {
        const uint8_t index = record[0];
        if (index >= 5) {
            note("timer index " + std::to_string(index) + " does not exist; record ignored");
            return;
        }
        TimerRecord& timer = current.timers[index];
        if (std::equal(timer.begin(), timer.end(), record.begin()))
            return;
        std::copy(record.begin(), record.end(), timer.begin());
        log.add(event::TIMER, clockNow(), record);
    }

    Bytes status() {
        uint8_t value = 0;
        bool byFault = false;
        for (ActiveFault& f : faults) {
            if (f.spent)
                continue;
            if (f.fault.kind == Fault::Kind::Status) {
                value = static_cast<uint8_t>(f.fault.value);
                f.spent = true;
                byFault = true;
                break;
            }
            if (f.fault.kind == Fault::Kind::Busy) {
                value = 1;
                f.spent = ++f.count >= f.fault.value;
                byFault = true;
                break;
            }
        }
        if (!byFault) {
            if (errorPending) {
                value = 0xFF;
                errorPending = false;
            } else if (busyRounds > 0) {
                value = 1;
                --busyRounds;
            } else if (SteadyClock::now() < busyUntil) {
                value = 1;
            }
        }
        return Bytes{value, 0};
    }

    // A slowly swelling signal with a little jitter, on the scale 0-32767.
    uint16_t inputLevel(int channel) {
        const double t = std::chrono::duration<double>(SteadyClock::now() - started).count();
        const double swell = 0.5 + 0.5 * std::sin(2 * 3.14159265358979 * t / 2.7 + channel * 1.3);
        noise = noise * 1664525u + 1013904223u;
        const double jitter = static_cast<double>((noise >> 20) & 0x3FF) - 512.0;
        return static_cast<uint16_t>(std::clamp(700.0 + 12000.0 * swell * swell + jitter, 0.0, 32767.0));
    }

    void failUpload(Upload& upload, const std::string& why) {
        note("upload fails: " + why);
        upload = Upload{};
        upload.failed = true;
        errorPending = true;
        busyRounds = 0;
    }

    void uploadBlock(const Request& r, Outcome& outcome) {
        const bool firmware = r.opcode == op::FIRMWARE_BLOCK;
        Upload& upload = uploads[firmware ? 0 : 1];
        const uint16_t sequence = getU16(r.payload.data());
        const uint16_t count = getU16(r.payload.data() + 2);
        busyRounds = 1; // the recorder writes the block away before it takes the next one

        if (sequence == 0xFFFF && count == 0xFFFF) {
            if (upload.failed) {
                failUpload(upload, "end marker after a failed block");
                return;
            }
            if (firmware) {
                lastFirmware = std::move(upload.image);
                log.add(event::FIRMWARE, clockNow());
            } else {
                lastManager = upload.image;
                outcome.managerImage = std::move(upload.image);
                outcome.managerWritten = true;
                log.add(event::MANAGER, clockNow());
            }
            upload = Upload{};
            return;
        }
        for (ActiveFault& f : faults) {
            if (!f.spent && f.fault.kind == Fault::Kind::BlockFail && f.fault.value == sequence) {
                f.spent = f.fault.once;
                failUpload(upload, "block " + std::to_string(sequence) + " fails on purpose");
                return;
            }
        }
        if (sequence == 0)
            upload = Upload{true, false, 0, {}};
        if (!upload.active || sequence != upload.nextSequence) {
            failUpload(upload, "block " + std::to_string(sequence) + " out of order (expected " +
                                   std::to_string(upload.nextSequence) + ")");
            return;
        }
        if (sequence == 0xFFFF || count == 0 || count > 256) {
            failUpload(upload,
                       "block " + std::to_string(sequence) + " holds " + std::to_string(count) + " bytes");
            return;
        }
        upload.image.insert(upload.image.end(), r.payload.begin() + 4, r.payload.begin() + 4 + count);
        ++upload.nextSequence;
    }

    void writeManager(const Bytes& image) {
        std::ofstream file(currentVolume() / "KorvelManager", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!file)
            note("cannot write the Manager image into the volume");
    }

    void format(uint8_t kind, Outcome& outcome) {
        if (kind > 1) {
            note("format kind " + std::to_string(kind) + " is unknown");
            errorPending = true;
            return;
        }
        log.add(event::MEMORY_FORMAT, clockNow(), {kind});
        if (kind == 1) {
            outcome.fullFormat = true;
            return;
        }
        emptyVolume(currentVolume());
        busyUntil = SteadyClock::now() + FAST_FORMAT_TIME;
    }

    void deleteFile(const Bytes& payload) {
        busyRounds = 2;
        const Bytes raw(payload.begin(), std::find(payload.begin(), payload.end(), 0));
        const std::string relative = fromCp1252(raw);
        std::string why;
        const fs::path target = resolveInVolume(currentVolume(), relative, why);
        // A path the recorder cannot delete makes the next status answer a failure.
        if (target.empty()) {
            note("refused to delete \"" + relative + "\": " + why);
            errorPending = true;
            return;
        }
        if (!deleteEntry(target, why)) {
            note("cannot delete \"" + relative + "\": " + why);
            errorPending = true;
            return;
        }
        const auto slash = std::find(raw.rbegin(), raw.rend(), '/').base();
        log.addDeletion(clockNow(), Bytes(slash, raw.end()));
    }

    void startLog() {
        if (logStarted)
            return;
        logStarted = true;
        const uint32_t now = clockNow();
        if (!options.demo) {
            log.add(event::START_LOG, now);
            return;
        }
        const auto made =
            writeDemoContent(volumePath(), now, options.serial, current.values[WATERMARK_READ][0] != 0);
        log.add(event::START_LOG, made.front().start - 3600);
        for (const DemoRecording& rec : made) {
            log.add(event::START_RECORD, rec.start, le(rec.number, 4));
            Bytes stop = le(rec.number, 4);
            putU16(stop, rec.dataCrc);
            putU16(stop, rec.headerCrc);
            log.add(event::STOP_RECORD, rec.start + rec.seconds, stop);
        }
    }
};

VirtualRecorder::VirtualRecorder(Options options) : state_(std::make_unique<State>(std::move(options))) {}

VirtualRecorder::~VirtualRecorder() {
    try {
        stop();
    } catch (...) {
    }
}

void VirtualRecorder::start() {
    State& s = *state_;
    if (s.thread.joinable())
        throw std::logic_error("the virtual recorder is already running");
    if (s.options.linkPath.empty() || s.options.mediaRoot.empty())
        throw std::invalid_argument("the virtual recorder needs a link path and a media root");
    s.prepareVolume();
    {
        std::lock_guard lock(s.mutex);
        s.startLog();
    }
    s.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s.wake < 0)
        throwErrno("eventfd");
    try {
        s.openLink();
    } catch (...) {
        closeFd(s.wake);
        throw;
    }
    s.stopping = false;
    s.thread = std::thread([&s] { s.serve(); });
}

void VirtualRecorder::stop() {
    State& s = *state_;
    if (s.thread.joinable()) {
        s.stopping = true;
        s.kick();
        s.thread.join();
    }
    s.tasks.clear();
    s.closeLink();
    s.showVolume();
    closeFd(s.wake);
}

const std::filesystem::path& VirtualRecorder::linkPath() const {
    return state_->options.linkPath;
}

std::filesystem::path VirtualRecorder::volumeRoot() const {
    return state_->volumePath();
}

std::string VirtualRecorder::volumeLabel() const {
    return state_->label();
}

std::vector<Request> VirtualRecorder::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

void VirtualRecorder::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
}

void VirtualRecorder::addFault(const Fault& fault) {
    {
        std::lock_guard lock(state_->mutex);
        state_->faults.push_back({fault});
    }
    state_->kick();
}

void VirtualRecorder::clearFaults() {
    {
        std::lock_guard lock(state_->mutex);
        state_->faults.clear();
    }
    state_->kick();
}

void VirtualRecorder::setBattery(uint16_t level, bool charging) {
    std::lock_guard lock(state_->mutex);
    state_->batteryLevel = level;
    state_->charging = charging;
}

uint32_t VirtualRecorder::pin() const {
    std::lock_guard lock(state_->mutex);
    return state_->pin;
}

uint32_t VirtualRecorder::clock() const {
    std::lock_guard lock(state_->mutex);
    return state_->clockNow();
}

std::vector<uint8_t> VirtualRecorder::lastFirmware() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastFirmware;
}

std::vector<uint8_t> VirtualRecorder::lastManager() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastManager;
}

std::vector<uint8_t> VirtualRecorder::eventLog() const {
    std::lock_guard lock(state_->mutex);
    return state_->log.bytes();
}

} // namespace korvel::sim
