/*
 * Holds each configured Fault together with a hit count and a spent flag, and is consulted by the
 * caller at separate points: per request, when framing a reply, on status queries and on upload
 * blocks. A spent fault is skipped by every query except stalls(), which looks only at the kind.
 */
#include "FaultSet.h"

#include "Catalogue.h"

#include <algorithm>

namespace korvel::sim {

FaultSet::FaultSet(const std::vector<Fault>& faults) {
    for (const Fault& f : faults)
        faults_.push_back({f});
}

void FaultSet::add(const Fault& fault) {
    faults_.push_back({fault});
}

void FaultSet::clear() {
    faults_.clear();
}

bool FaultSet::stalls() const {
    return std::any_of(faults_.begin(), faults_.end(),
                       [](const Active& f) { return f.fault.kind == Fault::Kind::Stall; });
}

bool FaultSet::countRequest() {
    bool hangUp = false;
    for (Active& f : faults_) {
        if (f.spent || f.fault.kind != Fault::Kind::HangUp)
            continue;
        // With hangup:3, the third counted request returns true and the fault is then spent,
        // whether or not it was marked "once".
        if (++f.count >= f.fault.value) {
            f.spent = true;
            hangUp = true;
        }
    }
    return hangUp;
}

Bytes FaultSet::frameReply(uint8_t opcode, Bytes data) {
    uint8_t replyOpcode = opcode | REPLY_BIT;
    bool silent = false;
    bool shortHeader = false;
    for (Active& f : faults_) {
        if (f.spent || f.fault.opcode != opcode)
            continue;
        switch (f.fault.kind) {
        case Fault::Kind::Silent:
            silent = true;
            break;
        case Fault::Kind::Length:
            // The resize is clamped at zero: a 10-byte reply with delta -16 becomes empty.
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
            // A fault of a kind that does not bend replies continues here, so it is never spent on
            // this path.
            continue;
        }
        if (f.fault.once)
            f.spent = true;
    }
    // Silence wins over every other bend, but "once" faults that matched alongside it are still
    // spent above.
    if (silent)
        return {};
    // The header is the mark, the opcode and a u32 length, 6 bytes in all. The length field
    // reflects the bent data size, and a short header keeps only its first 3 bytes.
    Bytes wire{FRAME_MARK, replyOpcode};
    putU32(wire, static_cast<uint32_t>(data.size()));
    if (shortHeader) {
        wire.resize(3);
        return wire;
    }
    wire.insert(wire.end(), data.begin(), data.end());
    return wire;
}

bool FaultSet::answerStatus(uint8_t& value) {
    for (Active& f : faults_) {
        if (f.spent)
            continue;
        // The first unspent status or busy fault in list order answers. A status fault answers
        // once. With busy:2, two queries get 1 before the fault is spent.
        if (f.fault.kind == Fault::Kind::Status) {
            value = static_cast<uint8_t>(f.fault.value);
            f.spent = true;
            return true;
        }
        if (f.fault.kind == Fault::Kind::Busy) {
            value = 1;
            f.spent = ++f.count >= f.fault.value;
            return true;
        }
    }
    return false;
}

bool FaultSet::failsBlock(uint16_t sequence) {
    for (Active& f : faults_) {
        if (!f.spent && f.fault.kind == Fault::Kind::BlockFail && f.fault.value == sequence) {
            // Without "once", the fault stays active and fails that sequence number on every
            // attempt.
            f.spent = f.fault.once;
            return true;
        }
    }
    return false;
}

} // namespace korvel::sim
