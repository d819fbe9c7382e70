// korvel-sim: a virtual Korvel recorder served on a pseudo-terminal.
//
// The recorder owns the master side of a pty and publishes the slave at a
// symlink (the "link"). It answers every opcode of the request/reply protocol
// with the sizes a real recorder uses, keeps its state in memory and exposes
// its storage volume as the folder <mediaRoot>/KRVL2_<serial, 5 digits>/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel::sim {

// One way of misbehaving on purpose. Parsed from the --fault text:
//   silent:OP            never answer opcode OP (hex like 0x0A or decimal)
//   length:OP:DELTA      answer OP with a reply length field off by DELTA (e.g. +1, -1), data sized to match
//   nobit:OP             answer OP with the opcode byte lacking 0x80
//   shortheader:OP       send only the first 3 of the 6 reply header bytes for OP
//   data:OP:N            answer a command OP (empty reply) with N data bytes instead
//   status:VALUE         status queries (0x0A) answer byte 0 = VALUE (e.g. 0xFF) once
//   busy:N               the next N status queries answer busy (1) before ready
//   hangup:N             close the link (hang up) after N requests have been received
//   stall                stop reading requests altogether (the PC's writes then time out)
//   block:SEQ            the upload block (0x0C or 0x51) with sequence number SEQ fails: the partial image
//                        is dropped and the next status query answers 0xFF
// Faults on an opcode (and block faults) apply to every matching request unless "once" is appended
// (":once"). status and busy are used up as they answer; hangup fires once; stall lasts until clearFaults().
struct Fault {
    enum class Kind { Silent, Length, NoReplyBit, ShortHeader, Data, Status, Busy, HangUp, Stall, BlockFail };
    Kind kind = Kind::Silent;
    int opcode = -1; // -1: any opcode / not applicable
    long value = 0;  // DELTA, N, VALUE or SEQ by kind
    bool once = false;
    static Fault parse(const std::string& text); // throws std::invalid_argument with a clear message
};

struct Options {
    std::filesystem::path linkPath;  // symlink to the pty slave
    std::filesystem::path mediaRoot; // the volume folder is created below it
    uint16_t serial = 417;
    uint32_t pin = 0;                  // 0: the recorder accepts the empty PIN
    std::string firmware = "V2.05.01"; // 8 characters in the identity record (padded with spaces, cut at 8)
    std::string model = "001KRVL2";
    uint16_t statusWord = 0;
    uint64_t capacity = 4ull << 30; // bytes; free = capacity - bytes used in the volume folder
    bool demo = false;              // sample recordings in "records"
    // The watermark setting (0x5E) as the recorder starts; unset: on for a demo recorder, off otherwise.
    // Recordings made while it is on carry watermarks (the demo ones, one of them spliced).
    std::optional<bool> watermarking;
    double fullFormatSeconds = 5; // how long a full format keeps the recorder off the link
    std::vector<Fault> faults;
};

// One request as the recorder received it (header fields and payload).
struct Request {
    uint8_t opcode = 0;
    uint32_t length = 0;
    std::vector<uint8_t> payload;
};

class VirtualRecorder {
public:
    explicit VirtualRecorder(Options options);
    ~VirtualRecorder(); // stops serving, removes the link symlink (the volume folder stays)

    VirtualRecorder(const VirtualRecorder&) = delete;
    VirtualRecorder& operator=(const VirtualRecorder&) = delete;

    // Creates the pty, the symlink and the volume folder, and starts serving on a thread of its own.
    void start();
    // Stops serving and closes the pty master (the PC side then sees a hang-up).
    void stop();

    const std::filesystem::path& linkPath() const;
    std::filesystem::path volumeRoot() const; // <mediaRoot>/KRVL2_<serial>
    std::string volumeLabel() const;          // KRVL2_<serial>

    // Thread-safe views and controls for tests.
    std::vector<Request> requests() const;
    void clearRequests();
    void addFault(const Fault& fault);
    void clearFaults();
    void setBattery(uint16_t level, bool charging);
    // Holds the input at these levels (0x4A answers the left one); none: the swelling signal again.
    void setInputLevels(std::optional<std::pair<uint16_t, uint16_t>> levels);
    uint32_t pin() const;
    uint32_t clock() const;                    // the recorder's clock value now
    std::vector<uint8_t> lastFirmware() const; // the last firmware image received completely
    std::vector<uint8_t> lastManager() const;  // the last Manager image received completely
    std::vector<uint8_t> eventLog() const;     // the event log bytes as 0x5A/0x5B deliver them

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace korvel::sim
