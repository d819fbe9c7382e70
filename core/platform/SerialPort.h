// The serial link to the recorder, as the device layer sees it: blocking reads and
// writes bounded by three time-outs, and a purge of both queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvel {

struct PortTimeouts {
    int intervalMs;   // longest pause between two bytes of one read
    int readTotalMs;  // longest time one read may take
    int writeTotalMs; // longest time one write may take

    static constexpr PortTimeouts uniform(int ms) { return {ms, ms, ms}; }
};

class SerialPort {
public:
    // Outcome of one read or write: the system call failed outright, or count bytes moved
    // before the time-outs expired (count < size means the transfer timed out).
    struct Transfer {
        bool failed = false;
        size_t count = 0;
    };

    virtual ~SerialPort() = default;
    virtual Transfer write(const uint8_t* data, size_t size) = 0;
    virtual Transfer read(uint8_t* data, size_t size) = 0;
    // Discards whatever waits in the transmit and the receive queue.
    virtual void purge() = 0;
    virtual void setTimeouts(const PortTimeouts& timeouts) = 0;
};

// What opening a port gave: the port, or nothing, and then whether another program holds it.
struct PortOpening {
    std::unique_ptr<SerialPort> port;
    bool inUse = false;
};

// Opens a terminal device exclusively in raw mode. Exclusive for every program, root included: the
// port carries an advisory lock (flock) besides the terminal's exclusive mode, which does not bind
// root. A port another program holds is left untouched and reported in use.
PortOpening openPosixSerialPort(const std::string& path);

} // namespace korvel
