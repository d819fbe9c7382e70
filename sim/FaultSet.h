// The faults in force on the recorder and how they bend its answers.
#pragma once

#include "Bytes.h"
#include "VirtualRecorder.h"

#include <cstdint>
#include <vector>

namespace korvel::sim {

class FaultSet {
public:
    explicit FaultSet(const std::vector<Fault>& faults);

    void add(const Fault& fault);
    void clear();

    // A stall fault is set: the recorder reads no requests.
    bool stalls() const;
    // Counts one received request; true when a hang-up fault says the line drops now.
    bool countRequest();
    // The reply header and data for opcode, bent by the faults on it; empty when it is not answered.
    Bytes frameReply(uint8_t opcode, Bytes data);
    // A status or busy fault answers this status query with value.
    bool answerStatus(uint8_t& value);
    // A block fault fails the upload block with this sequence number.
    bool failsBlock(uint16_t sequence);

private:
    struct Active {
        Fault fault;
        long count = 0;
        bool spent = false;
    };
    std::vector<Active> faults_;
};

} // namespace korvel::sim
