#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

class PosixSerialPort final : public SerialPort {
public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}
    ~PosixSerialPort() override {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }

    Transfer write(const uint8_t* data, size_t size) override {
        Transfer t;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeouts_.writeTotalMs);
        while (t.count < size) {
            const ssize_t n = ::write(fd_, data + t.count, size - t.count);
            if (n > 0) {
                t.count += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                t.failed = true;
                return t;
            }
            const int wait = millisecondsUntil(deadline);
            if (wait == 0)
                return t;
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, wait);
            if (r < 0 && errno != EINTR) {
                t.failed = true;
                return t;
            }
            if (r > 0 && (p.revents & (POLLERR | POLLNVAL | POLLHUP)) && !(p.revents & POLLOUT)) {
                t.failed = true;
                return t;
            }
        }
        return t;
    }

    Transfer read(uint8_t* data, size_t size) override {
        Transfer t;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeouts_.readTotalMs);
        while (t.count < size) {
            // Before the first byte only the total limit counts; after it, also the pause between bytes.
            int wait = millisecondsUntil(deadline);
            if (t.count > 0)
                wait = std::min(wait, timeouts_.intervalMs);
            if (wait == 0)
                return t;
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, wait);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                t.failed = true;
                return t;
            }
            if (r == 0)
                return t;
            if ((p.revents & (POLLERR | POLLNVAL | POLLHUP)) && !(p.revents & POLLIN)) {
                t.failed = true;
                return t;
            }
            const ssize_t n = ::read(fd_, data + t.count, size - t.count);
            if (n > 0) {
                t.count += static_cast<size_t>(n);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // End of file on a terminal means the other side hung up.
                t.failed = true;
                return t;
            }
        }
        return t;
    }

    void purge() override { ::tcflush(fd_, TCIOFLUSH); }
    void setTimeouts(const PortTimeouts& timeouts) override { timeouts_ = timeouts; }

private:
    int fd_;
    PortTimeouts timeouts_ = PortTimeouts::uniform(1000);
};

} // namespace

PortOpening openPosixSerialPort(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errno == EBUSY}; // the terminal's exclusive mode, set by another program
    if (!::isatty(fd)) {
        ::close(fd);
        return {};
    }
    // The lock comes before anything that changes the line: a port in use keeps its settings and the
    // bytes on their way to the program that holds it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        ::close(fd);
        return {nullptr, inUse};
    }
    termios tio{};
    if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return {};
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return {};
    }
    // Whatever an earlier user of the port left unread is not an answer to us.
    ::tcflush(fd, TCIOFLUSH);
    return {std::make_unique<PosixSerialPort>(fd)};
}

} // namespace korvel
