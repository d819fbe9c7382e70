// A scripted serial port: what the recorder "sends" is queued up front, what the PC writes is kept.
#pragma once

#include "platform/SerialPort.h"

#include <deque>
#include <memory>
#include <vector>

namespace korvel::test {

struct FakePortState {
    std::deque<uint8_t> incoming; // bytes the PC will read
    std::vector<uint8_t> written; // bytes the PC wrote
    int purges = 0;
    bool failWrites = false;      // the write call fails outright
    size_t writeLimit = SIZE_MAX; // a write moves at most this many bytes (then times out)
    bool failReads = false;
    std::vector<PortTimeouts> timeouts; // every setTimeouts call
    bool closed = false;

    void queue(std::initializer_list<uint8_t> bytes) { incoming.insert(incoming.end(), bytes); }
    void queue(const std::vector<uint8_t>& bytes) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    }
    // A reply header for an opcode with a length field.
    void queueReplyHeader(uint8_t opcode, uint32_t length) {
        queue({0x55, static_cast<uint8_t>(opcode | 0x80), static_cast<uint8_t>(length),
               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
               static_cast<uint8_t>(length >> 24)});
    }
};

class FakeSerialPort final : public SerialPort {
public:
    explicit FakeSerialPort(std::shared_ptr<FakePortState> state) : state_(std::move(state)) {}
    ~FakeSerialPort() override { state_->closed = true; }

    Transfer write(const uint8_t* data, size_t size) override {
        if (state_->failWrites)
            return {true, 0};
        const size_t n = std::min(size, state_->writeLimit);
        state_->written.insert(state_->written.end(), data, data + n);
        return {false, n};
    }
    Transfer read(uint8_t* data, size_t size) override {
        if (state_->failReads)
            return {true, 0};
        size_t n = 0;
        while (n < size && !state_->incoming.empty()) {
            data[n++] = state_->incoming.front();
            state_->incoming.pop_front();
        }
        return {false, n};
    }
    void purge() override {
        ++state_->purges;
        state_->incoming.clear();
    }
    void setTimeouts(const PortTimeouts& timeouts) override { state_->timeouts.push_back(timeouts); }

private:
    std::shared_ptr<FakePortState> state_;
};

} // namespace korvel::test
