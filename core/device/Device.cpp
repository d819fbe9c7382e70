// Request/reply framing and the five transfers on the link.
#include "device/Device.h"

#include "app/Bytes.h"

#include <chrono>
#include <thread>

namespace korvel {

// While this is non-zero, ConnectionCycle's timers return without touching the link.
int LinkBusyCount = 0;

namespace {
// Every header starts with this mark. A reply repeats the request's opcode with REPLY_BIT set, so
// a status query (0x0A) is answered with 0x8A.
constexpr uint8_t FRAME_MARK = 0x55;
constexpr uint8_t REPLY_BIT = 0x80;
constexpr uint8_t OP_STATUS = 0x0A;
} // namespace

Device::Device(DeviceConfig config) : config_(std::move(config)) {}

Device::~Device() = default;

// Without a port, every later read or write throws DeviceIOError.
void Device::attachPort(std::unique_ptr<SerialPort> port, std::string path) {
    port_ = std::move(port);
    portPath_ = std::move(path);
    if (port_)
        port_->setTimeouts(PortTimeouts::uniform(LINK_TIMEOUT_MS));
}

void Device::writeStep(const void* data, size_t size) {
    if (!port_)
        throw DeviceIOError{};
    const auto t = port_->write(static_cast<const uint8_t*>(data), size);
    if (t.failed)
        throw DeviceIOError{};
    // A short write purges the port before throwing, as a short read and a bad reply header do.
    if (t.count < size) {
        port_->purge();
        throw DeviceIOError{};
    }
}

void Device::readStep(void* data, size_t size) {
    if (!port_)
        throw DeviceIOError{};
    const auto t = port_->read(static_cast<uint8_t*>(data), size);
    if (t.failed)
        throw DeviceIOError{};
    // A short read throws DeviceReadError, while a failed read throws DeviceIOError, so callers
    // can tell the two apart.
    if (t.count < size) {
        port_->purge();
        throw DeviceReadError{};
    }
}

void Device::SendHeader(uint8_t opcode, uint32_t length) {
    // The header is 6 bytes: the mark, the opcode, then a 32-bit length at offset 2 written by
    // putLe32.
    uint8_t header[6] = {FRAME_MARK, opcode};
    putLe32(header + 2, length);
    writeStep(header, sizeof header);
}

void Device::ReadReplyHeader(uint8_t opcode, uint32_t expectedLength) {
    uint8_t header[6];
    readStep(header, sizeof header);
    // A wrong mark, a wrong opcode or an unexpected length all reject the reply.
    if (header[0] != FRAME_MARK || header[1] != (opcode | REPLY_BIT) ||
        getLe32(header + 2) != expectedLength) {
        port_->purge();
        throw DeviceIOError{};
    }
}

void Device::WritePayload(const void* payload, uint32_t length) {
    if (length > 0)
        writeStep(payload, length);
}

void Device::ReadReply(void* reply, uint32_t length) {
    if (length > 0)
        readStep(reply, length);
}

// Command sends a payload and expects an empty reply, Query sends none and expects replyLength
// bytes, and Exchange does both.
void Device::Command(uint8_t opcode, const void* payload, uint32_t length) {
    SendHeader(opcode, length);
    WritePayload(payload, length);
    ReadReplyHeader(opcode, 0);
}

void Device::Query(uint8_t opcode, void* reply, uint32_t replyLength) {
    SendHeader(opcode, 0);
    ReadReplyHeader(opcode, replyLength);
    ReadReply(reply, replyLength);
}

void Device::Exchange(uint8_t opcode, const void* payload, uint32_t length, void* reply,
                      uint32_t replyLength) {
    SendHeader(opcode, length);
    WritePayload(payload, length);
    ReadReplyHeader(opcode, replyLength);
    ReadReply(reply, replyLength);
}

void Device::WaitReady(BusyWaitWatcher* watcher) {
    BusyNotice notice(watcher, std::chrono::milliseconds(config_.busyNoticeMs));
    // A status of 0 means ready, 1 means busy and any other value is an error. With
    // waitReadyMaxBusyRounds 3, three busy answers are each followed by a 10 ms pause, and the
    // fourth busy answer throws.
    for (int busyRounds = 0;; ++busyRounds) {
        uint8_t status[2];
        Query(OP_STATUS, status, sizeof status);
        if (status[0] == 0)
            return;
        if (status[0] != 1 || busyRounds >= config_.waitReadyMaxBusyRounds)
            throw DeviceIOError{};
        notice.busyAnswer();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        notice.checkCancelled();
    }
}

// Without a port this does nothing.
void Device::SetTimeouts(int milliseconds) {
    if (port_)
        port_->setTimeouts(PortTimeouts::uniform(milliseconds));
}

} // namespace korvel
