#include "Line.h"

#include "Diagnostics.h"
#include "Posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace korvel::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto WRITE_TIMEOUT = 1000ms; // a reply the PC does not take within this is dropped

} // namespace

void Line::open(const fs::path& linkPath) {
    linkPath_ = linkPath;
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        throwErrno("posix_openpt");
    try {
        char name[128];
        if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
            throwErrno("pty setup");
        slaveName_ = name;
        // Holding the slave open keeps the line up while the PC closes and reopens its side.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            throwErrno("open " + slaveName_);
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0)
            throwErrno("tcgetattr");
        cfmakeraw(&tio);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0)
            throwErrno("tcsetattr");
        if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
            throwErrno("fcntl");
        // Closes of the slave tell when a PC lets go of the line.
        watcher_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watcher_ < 0 || inotify_add_watch(watcher_, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
            throwErrno("inotify");
        publish();
    } catch (...) {
        closeFd(watcher_);
        closeFd(slave_);
        closeFd(master_);
        throw;
    }
    up_ = true;
    ++generation_;
}

void Line::publish() {
    const fs::path& link = linkPath_;
    std::error_code ec;
    if (link.has_parent_path())
        fs::create_directories(link.parent_path(), ec);
    const auto status = fs::symlink_status(link, ec);
    if (fs::exists(status) && !fs::is_symlink(status))
        throw std::runtime_error(link.string() + " exists and is not a symlink");
    fs::path temp = link;
    temp += ".new-" + std::to_string(::getpid());
    fs::remove(temp, ec);
    fs::create_symlink(slaveName_, temp);
    fs::rename(temp, link); // replaces a stale link in one step
}

void Line::withdraw() {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(linkPath_, ec)) && fs::read_symlink(linkPath_, ec) == slaveName_)
        fs::remove(linkPath_, ec);
}

void Line::close() {
    if (master_ < 0)
        return;
    withdraw();
    closeFd(watcher_);
    closeFd(slave_);
    closeFd(master_); // the PC's side sees the hang-up
    up_ = false;
    ++generation_;
}

ssize_t Line::read(uint8_t* buffer, size_t size) const {
    return ::read(master_, buffer, size);
}

// Forgets the exclusive-use mark a closing PC may have left set. Unread replies stay: this can run
// after the next PC has opened the line and asked something, so flushing here could throw away that
// PC's answer; a PC empties the queues itself when it opens the line.
void Line::takeCloses() {
    alignas(inotify_event) char buffer[4096];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::read(watcher_, buffer, sizeof buffer);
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
        ::ioctl(slave_, TIOCNXCL);
}

void Line::send(const Bytes& bytes, int wake, const std::atomic<bool>& stopping) {
    size_t done = 0;
    const auto deadline = SteadyClock::now() + WRITE_TIMEOUT;
    while (done < bytes.size() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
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
        pollfd fds[2] = {{master_, POLLOUT, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) > 0 && (fds[1].revents & POLLIN)) {
            uint64_t value;
            [[maybe_unused]] auto r = ::read(wake, &value, sizeof value);
        }
    }
}

} // namespace korvel::sim
