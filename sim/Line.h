// The recorder's serial line: the master side of a pseudo-terminal, its slave published at a symlink.
#pragma once

#include "Bytes.h"

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace korvel::sim {

class Line {
public:
    // Creates the pty and publishes its slave at linkPath (a stale link there is replaced). Throws.
    void open(const std::filesystem::path& linkPath);
    // Withdraws the link and closes the pty: the PC's side sees a hang-up. Nothing happens when closed.
    void close();

    bool isOpen() const { return master_ >= 0; }
    bool up() const { return up_; }
    // Counts every open and close, so that a caller can tell the line it polled went away.
    unsigned generation() const { return generation_; }
    int master() const { return master_; }
    int watcher() const { return watcher_; }

    // Reads what the PC sent (non-blocking, as ::read).
    ssize_t read(uint8_t* buffer, size_t size) const;
    // Writes one reply; a PC that does not read gets what fits within the write time-out.
    // wake interrupts the wait, stopping ends it.
    void send(const Bytes& bytes, int wake, const std::atomic<bool>& stopping);
    // Takes the slave's close notices; a PC that let go may leave the exclusive-use mark set.
    void takeCloses();

private:
    void publish();
    void withdraw();

    std::filesystem::path linkPath_;
    int master_ = -1;
    int slave_ = -1;
    int watcher_ = -1;
    std::string slaveName_;
    bool up_ = false;
    unsigned generation_ = 0;
};

} // namespace korvel::sim
