// The virtual recorder over a real pseudo-terminal, seen from the PC's side of the line.
#include "VirtualRecorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using korvel::sim::Fault;
using korvel::sim::Options;
using korvel::sim::VirtualRecorder;
using Bytes = std::vector<uint8_t>;
using Millis = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

constexpr Millis REPLY_TIME = 1000ms; // the PC's own read time-out
constexpr Millis QUIET_TIME = 300ms;  // long enough to tell that nothing more comes

// Little-endian read. The top byte is cast before shifting because a byte of 0x80 or more shifted
// by 24 as an int would overflow.
uint32_t u32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Little-endian bytes. For example, 8000 (0x1F40) becomes {0x40, 0x1F, 0, 0}.
Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The left operand is taken by value, so a + b returns a new vector and leaves both inputs
// unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Creates any missing parent folders and fills the file with size 'x' bytes.
void writeFile(const fs::path& path, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// Checks the condition every 10 ms until it holds or the limit has passed. The condition is always
// tried at least once.
bool waitFor(const std::function<bool()>& condition, Millis limit = 3000ms) {
    const auto end = SteadyClock::now() + limit;
    while (!condition()) {
        if (SteadyClock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The PC's end of the line: raw mode, every read and write bounded by poll().
class Port {
public:
    // Non-blocking, so no read or write can hang the test. O_NOCTTY keeps the pseudo-terminal from
    // becoming a controlling terminal, and raw mode stops bytes such as 0x0A from being
    // translated. If open fails, fd_ stays -1 and isOpen() is false.
    explicit Port(const fs::path& link) {
        fd_ = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Port() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    // False when the line fails or does not take the bytes in time.
    bool write(const Bytes& bytes, Millis limit = REPLY_TIME) {
        size_t done = 0;
        const auto end = SteadyClock::now() + limit;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (!waitReady(POLLOUT, end))
                return false;
        }
        return true;
    }

    // Up to n bytes; fewer when the line stays quiet past the limit or hangs up.
    Bytes read(size_t n, Millis limit = REPLY_TIME) {
        Bytes out;
        const auto end = SteadyClock::now() + limit;
        while (out.size() < n) {
            uint8_t buffer[4096];
            const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, n - out.size()));
            if (got > 0) {
                out.insert(out.end(), buffer, buffer + got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR) || !waitReady(POLLIN, end))
                break;
        }
        return out;
    }

    // True when the recorder's side of the line goes away within the limit.
    bool hungUp(Millis limit = 2000ms) {
        const auto end = SteadyClock::now() + limit;
        while (SteadyClock::now() < end) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 50) > 0 && (pfd.revents & (POLLHUP | POLLERR)))
                return true;
            uint8_t byte;
            if (pfd.revents & POLLIN) {
                const ssize_t n = ::read(fd_, &byte, 1);
                if (n == 0 || (n < 0 && errno == EIO))
                    return true;
            }
        }
        return false;
    }

private:
    // Waits only for the time left until the shared deadline. A deadline already passed returns
    // false without polling.
    bool waitReady(short events, SteadyClock::time_point end) {
        const auto left = std::chrono::duration_cast<Millis>(end - SteadyClock::now()).count();
        if (left <= 0)
            return false;
        pollfd pfd{fd_, events, 0};
        return ::poll(&pfd, 1, static_cast<int>(left)) > 0 && (pfd.revents & events);
    }

    int fd_ = -1;
};

// Every frame is six bytes: 0x55, the opcode, and a little-endian 32-bit payload length. Replies
// use the same layout with the opcode's 0x80 bit set.
Bytes requestHeader(uint8_t opcode, uint32_t length) {
    return Bytes{0x55, opcode} + le32(length);
}

struct Reply {
    Bytes header;
    Bytes data;
};

// One exchange: the request, then a reply header and as many data bytes as it announces.
Reply call(Port& port, uint8_t opcode, const Bytes& payload = {}) {
    Reply reply;
    if (!port.write(requestHeader(opcode, static_cast<uint32_t>(payload.size())) + payload))
        return reply;
    reply.header = port.read(6);
    if (reply.header.size() == 6)
        reply.data = port.read(std::min<uint32_t>(u32(&reply.header[2]), 1 << 20));
    return reply;
}

// An exchange that must follow the framing: checks the header and returns the data.
Bytes transact(Port& port, uint8_t opcode, const Bytes& payload, size_t replyLength) {
    const Reply reply = call(port, opcode, payload);
    EXPECT_EQ(reply.header, requestHeader(opcode | 0x80, static_cast<uint32_t>(replyLength)))
        << "opcode " << int(opcode);
    EXPECT_EQ(reply.data.size(), replyLength) << "opcode " << int(opcode);
    return reply.data;
}

// 0x0A answers with two bytes, and the first is the status. 0xEE marks no answer, a value the
// tests never expect from the recorder.
uint8_t status(Port& port) {
    const Bytes s = transact(port, 0x0A, {}, 2);
    return s.empty() ? 0xEE : s[0];
}

// Polls the status until it is not busy; returns the first answer that is not busy.
uint8_t waitReady(Port& port, int* busyRounds = nullptr) {
    for (int round = 0; round < 500; ++round) {
        const uint8_t s = status(port);
        if (s != 1) {
            if (busyRounds)
                *busyRounds = round;
            return s;
        }
        std::this_thread::sleep_for(10ms);
    }
    return 1;
}

// A block is a 16-bit sequence number, a 16-bit data length, then the data, padded with 0xAA to
// 260 bytes. For example, block(1, 44 bytes) gives {1, 0, 44, 0}, the 44 bytes, then 212 bytes of
// 0xAA.
Bytes block(uint16_t sequence, const Bytes& data) {
    Bytes payload{uint8_t(sequence), uint8_t(sequence >> 8), uint8_t(data.size()), uint8_t(data.size() >> 8)};
    payload.insert(payload.end(), data.begin(), data.end());
    payload.resize(260, 0xAA);
    return payload;
}

// Four 0xFF bytes in place of the sequence and length fields, followed by 256 zeros, for the same
// 260-byte size as a block.
const Bytes END_MARKER = Bytes{0xFF, 0xFF, 0xFF, 0xFF} + Bytes(256, 0);

struct LogRecord {
    uint8_t code;
    uint32_t time;
    Bytes data;
};

// Splits the event log the way the PC does: 0xFF is filler, a record that runs past the end is dropped.
std::vector<LogRecord> splitLog(const Bytes& log) {
    std::vector<LogRecord> out;
    size_t p = 0;
    while (p + 6 <= log.size()) {
        if (log[p] == 0xFF) {
            ++p;
            continue;
        }
        const size_t next = p + log[p + 1] + 2;
        if (next > log.size())
            break;
        out.push_back({log[p], u32(&log[p + 2]), Bytes(log.begin() + p + 6, log.begin() + next)});
        p = next;
    }
    return out;
}

// Each test gets its own temporary folder for the link and the media tree.
class SimProtocol : public ::testing::Test {
protected:
    SimProtocol() {
        // mkdtemp replaces the X's in the array in place and returns the folder it created.
        char pattern[] = "/tmp/korvel-sim-test-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    ~SimProtocol() override {
        // The recorder is stopped before its folder is removed, so it is gone before its link and
        // files are deleted.
        sim_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Options options() const {
        Options o;
        o.linkPath = dir_ / "ttyKORVEL";
        o.mediaRoot = dir_ / "media";
        return o;
    }

    VirtualRecorder& start(Options o) {
        sim_ = std::make_unique<VirtualRecorder>(std::move(o));
        sim_->start();
        return *sim_;
    }
    VirtualRecorder& start() { return start(options()); }

    fs::path dir_;
    std::unique_ptr<VirtualRecorder> sim_;
};

// The identity reply is 16 text bytes ("001KRVL2", then the firmware padded with spaces), the
// serial as a u16, and the status word as a u16. The volume label zero-pads the serial to five
// digits, so 7 becomes "KRVL2_00007".
TEST_F(SimProtocol, IdentityRecordCarriesModelFirmwareSerialAndStatusWord) {
    Options o = options();
    o.serial = 7;
    o.firmware = "V3.1.2";
    o.statusWord = 0x8001;
    VirtualRecorder& sim = start(o);
    EXPECT_EQ(sim.volumeLabel(), "KRVL2_00007");
    EXPECT_TRUE(fs::is_directory(o.mediaRoot / "KRVL2_00007" / "records"));

    Port port(sim.linkPath());
    ASSERT_TRUE(port.isOpen());
    const Bytes id = transact(port, 0x00, {}, 20);
    ASSERT_EQ(id.size(), 20u);
    EXPECT_EQ(std::string(id.begin(), id.begin() + 16), "001KRVL2V3.1.2  ");
    EXPECT_EQ(u16(&id[16]), 7);
    EXPECT_EQ(u16(&id[18]), 0x8001);
}

// Sends each listed opcode once, in order, with a payload of the size it expects, and checks the
// reply size. A reply of -1 means no reply at all.
TEST_F(SimProtocol, EveryCatalogueOpcodeAnswersWithItsSize) {
    struct Row {
        uint8_t opcode;
        Bytes payload;
        int reply; // -1: no reply at all
    };
    const Bytes timerRecord(16, 0);
    const std::vector<Row> catalogue = {
        {0x00, {}, 20},
        {0x01, le32(0), 1},
        {0x02, {}, 4},
        {0x03, le32(0), 0},
        {0x06, {}, 4},
        {0x07, le32(0), 0},
        {0x08, {0}, 16},
        {0x09, timerRecord, 0},
        {0x0A, {}, 2},
        {0x0C, block(0, {1}), 0},
        {0x0E, {}, 4},
        {0x0F, le32(8000), 0},
        {0x10, {}, 2},
        {0x11, {0, 0}, 0},
        {0x12, {}, 2},
        {0x13, {1, 0}, 0},
        {0x14, {}, 4},
        {0x15, le32(0), 0},
        {0x40, {1}, 0},
        {0x41, {1}, 0},
        {0x42, {}, 1},
        {0x43, {0x11}, 0},
        {0x44, {}, 3},
        {0x45, {0, 0, 1}, 0},
        {0x46, {}, 2},
        {0x47, {0, 0}, 0},
        {0x48, {}, 4},
        {0x49, le32(10), 0},
        {0x4A, {}, 2},
        {0x4B, {0}, 0},
        {0x4C, text("records/none") + Bytes{0}, 0},
        {0x4D, {}, 3},
        {0x4E, {}, 1},
        {0x4F, {1}, 0},
        {0x50, {}, 4},
        {0x51, block(0, {1}), 0},
        {0x52, {}, 1},
        {0x53, {0}, 0},
        {0x54, {}, 1},
        {0x55, {1}, 0},
        {0x59, le32(5) + le32(0), 0},
        {0x5A, {}, 4},
        {0x5B, le32(0), 256},
        {0x5D, {0}, 0},
        {0x5E, {}, 1},
        {0x66, {}, 0},
        {0x67, {}, 16},
        {0x68, {}, -1},
    };
    VirtualRecorder& sim = start();
    Port port(sim.linkPath());
    ASSERT_TRUE(port.isOpen());
    for (const Row& row : catalogue) {
        SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << int(row.opcode));
        if (row.reply < 0) {
            // For the opcode with no reply, the header is written and the line must stay silent
            // for QUIET_TIME.
            ASSERT_TRUE(port.write(requestHeader(row.opcode, 0)));
            EXPECT_TRUE(port.read(1, QUIET_TIME).empty());
        } else {
            transact(port, row.opcode, row.payload, static_cast<size_t>(row.reply));
        }
    }
    // The recorder logs one request per row, the unanswered one included.
    EXPECT_EQ(sim.requests().size(), catalogue.size());
    EXPECT_TRUE(port.read(1, QUIET_TIME).empty()) << "no stray bytes after the last reply";
}

// A wrong PIN gets a non-zero reply byte and the right one gets 0. 0x02 reads the PIN back, and
// after 0x03 changes it, only the new value is accepted.
TEST_F(SimProtocol, PinIsRefusedAcceptedAndChanged) {
    Options o = options();
    o.pin = 0x1A2B;
    VirtualRecorder& sim = start(o);
    Port port(sim.linkPath());

    EXPECT_NE(transact(port, 0x01, le32(0), 1), Bytes{0});
    EXPECT_EQ(transact(port, 0x01, le32(0x1A2B), 1), Bytes{0});
    EXPECT_EQ(transact(port, 0x02, {}, 4), le32(0x1A2B));

    transact(port, 0x03, le32(0x55), 0);
    EXPECT_EQ(sim.pin(), 0x55u);
    EXPECT_EQ(transact(port, 0x01, le32(0x55), 1), Bytes{0});
    EXPECT_NE(transact(port, 0x01, le32(0x1A2B), 1), Bytes{0});
}

// For each write/read pair: read the current value, flip the lowest bit of every byte, write it,
// and read it back. The flip guarantees the new value differs from the old, so a write that does
// nothing fails.
TEST_F(SimProtocol, SettingsAndTimersReadBackWhatWasWritten) {
    struct Pair {
        uint8_t write;
        uint8_t read;
        size_t size;
    };
    const Pair pairs[] = {{0x0F, 0x0E, 4}, {0x11, 0x10, 2}, {0x13, 0x12, 2}, {0x15, 0x14, 4},
                          {0x43, 0x42, 1}, {0x45, 0x44, 3}, {0x47, 0x46, 2}, {0x49, 0x48, 4},
                          {0x4F, 0x4E, 1}, {0x53, 0x52, 1}, {0x55, 0x54, 1}, {0x5D, 0x5E, 1}};
    VirtualRecorder& sim = start();
    Port port(sim.linkPath());
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(::testing::Message() << "write opcode 0x" << std::hex << int(pair.write));
        const Bytes before = transact(port, pair.read, {}, pair.size);
        Bytes changed = before;
        for (uint8_t& b : changed)
            b ^= 0x01;
        transact(port, pair.write, changed, 0);
        EXPECT_EQ(transact(port, pair.read, {}, pair.size), changed);
    }

    // Slot 3 gets a full timer record and must return it unchanged. Slot 0 must not be touched by
    // that write.
    const Bytes timer0 = transact(port, 0x08, {0}, 16);
    const Bytes record = Bytes{3, 0x05, 0x00, 0} + le32(1800000000) + le32(5400) + le32(86400);
    transact(port, 0x09, record, 0);
    EXPECT_EQ(transact(port, 0x08, {3}, 16), record);
    EXPECT_EQ(transact(port, 0x08, {0}, 16), timer0);
}

TEST_F(SimProtocol, ProfilesSaveAndLoadAndSlotZeroRestoresDefaults) {
    VirtualRecorder& sim = start();
    Port port(sim.linkPath());
    const Bytes factoryRate = transact(port, 0x0E, {}, 4);
    const Bytes factoryTimer = transact(port, 0x08, {1}, 16);
    // The saved rate must differ from the factory rate: 11025 when the factory rate is 8000, and
    // 8000 otherwise.
    const Bytes saved = le32(u32(factoryRate.data()) == 8000 ? 11025 : 8000);
    const Bytes other = le32(22050);

    transact(port, 0x0F, saved, 0);
    // Timer 1 is changed as well, so the test shows that profiles carry timers and that slot 0
    // resets them.
    transact(port, 0x09, Bytes{1, 1, 0, 0} + le32(1800000000) + le32(60) + le32(0), 0);
    transact(port, 0x40, {2}, 0);
    // The rate changes again after the save, so the load has something to restore.
    transact(port, 0x0F, other, 0);

    transact(port, 0x41, {2}, 0);
    EXPECT_EQ(transact(port, 0x0E, {}, 4), saved);
    EXPECT_NE(transact(port, 0x08, {1}, 16), factoryTimer);

    transact(port, 0x41, {0}, 0);
    EXPECT_EQ(transact(port, 0x0E, {}, 4), factoryRate);
    EXPECT_EQ(transact(port, 0x08, {1}, 16), factoryTimer);

    // Saving to slot 0 gets a normal empty reply, but the status afterwards is 0xFF, and slot 2
    // keeps what was saved in it.
    transact(port, 0x40, {0}, 0); // the factory slot cannot be overwritten
    EXPECT_EQ(waitReady(port), 0xFF);
    transact(port, 0x41, {2}, 0);
    EXPECT_EQ(transact(port, 0x0E, {}, 4), saved);
}

// Deletes inside the recorder's volume succeed. Paths that climb out of it, absolute paths, and
// folders that are not empty are refused, and their targets are left in place.
TEST_F(SimProtocol, DeleteWorksInsideTheVolumeOnly) {
    VirtualRecorder& sim = start();
    const fs::path volume = sim.volumeRoot();
    writeFile(volume / "records" / "a.wav", 100);
    writeFile(volume / "records" / "caf\xC3\xA9.wav", 100); // "café" in UTF-8 on disk
    writeFile(volume / "records" / "keep.wav", 100);
    fs::create_directories(volume / "records" / "empty");
    writeFile(dir_ / "media" / "victim", 10);
    writeFile(dir_ / "outside", 10);
    Port port(sim.linkPath());

    const struct {
        Bytes path;
        fs::path target;
        bool deleted;
    } cases[] = {
        {text("records/a.wav"), volume / "records" / "a.wav", true},
        {text("records/caf\xE9.wav"), volume / "records" / "caf\xC3\xA9.wav",
         true}, // windows-1252 on the wire
        {text("records/empty"), volume / "records" / "empty", true},
        {text("records"), volume / "records", false}, // not empty
        {text("../victim"), dir_ / "media" / "victim", false},
        {text("records/../../victim"), dir_ / "media" / "victim", false},
        {text((dir_ / "outside").string()), dir_ / "outside", false},
    };
    // The path is sent null-terminated. A deletion shows at least one busy round and then status
    // 0. A refusal ends in 0xFF.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        transact(port, 0x4C, c.path + Bytes{0}, 0);
        int busy = 0;
        EXPECT_EQ(waitReady(port, &busy), c.deleted ? 0 : 0xFF);
        if (c.deleted) {
            EXPECT_GE(busy, 1);
        }
        EXPECT_EQ(fs::exists(c.target), !c.deleted);
    }
}

// A 300-byte image is split into 256 and 44 bytes. It goes through both upload opcodes in
// sequence-numbered blocks and must arrive byte for byte.
TEST_F(SimProtocol, UploadsKeepTheImageIntact) {
    VirtualRecorder& sim = start();
    Port port(sim.linkPath());
    Bytes image(300);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes first(image.begin(), image.begin() + 256);
    const Bytes second(image.begin() + 256, image.end());

    // Every block and the end marker show exactly one busy round before status 0.
    for (uint8_t opcode : {uint8_t(0x0C), uint8_t(0x51)}) {
        SCOPED_TRACE(int(opcode));
        for (const Bytes& payload : {block(0, first), block(1, second), END_MARKER}) {
            transact(port, opcode, payload, 0);
            int busy = 0;
            EXPECT_EQ(waitReady(port, &busy), 0);
            EXPECT_EQ(busy, 1);
        }
    }
    EXPECT_EQ(sim.lastFirmware(), image);
    EXPECT_EQ(sim.lastManager(), image);
    const fs::path written = sim.volumeRoot() / "KorvelManager";
    // The manager file appears on the volume after the upload, so the test waits for it.
    EXPECT_TRUE(waitFor([&] { return fs::exists(written); }));
    EXPECT_EQ(readFile(written), image);

    // Blocks out of order spoil the upload; its end marker keeps nothing.
    transact(port, 0x0C, block(0, first), 0);
    EXPECT_EQ(waitReady(port), 0);
    transact(port, 0x0C, block(2, second), 0);
    EXPECT_EQ(waitReady(port), 0xFF);
    transact(port, 0x0C, END_MARKER, 0);
    EXPECT_EQ(waitReady(port), 0xFF);
    EXPECT_EQ(sim.lastFirmware(), image);
}

// Each row installs one fault on the running recorder, opens a new port, and checks what the PC
// sees. Every row must leave no extra bytes on the line.
TEST_F(SimProtocol, FaultsShowOnTheLine) {
    const Bytes identityHeader = requestHeader(0x80, 20);
    const struct {
        const char* faultText;
        std::function<void(Port&, VirtualRecorder&)> check;
    } rows[] = {
        {"silent:0x00",
         [](Port& p, VirtualRecorder&) {
             // Without "once", every identity request goes unanswered.
             EXPECT_TRUE(call(p, 0x00).header.empty());
             EXPECT_TRUE(call(p, 0x00).header.empty());
         }},
        {"silent:0x00:once",
         [&](Port& p, VirtualRecorder&) {
             EXPECT_TRUE(call(p, 0x00).header.empty());
             EXPECT_EQ(call(p, 0x00).header, identityHeader);
         }},
        {"length:0x00:+1",
         [](Port& p, VirtualRecorder&) {
             // The header claims 21 bytes, and 21 bytes of data really follow.
             const Reply r = call(p, 0x00);
             EXPECT_EQ(r.header, requestHeader(0x80, 21));
             EXPECT_EQ(r.data.size(), 21u);
         }},
        {"length:0x0A:-1",
         [](Port& p, VirtualRecorder&) {
             const Reply r = call(p, 0x0A);
             EXPECT_EQ(r.header, requestHeader(0x8A, 1));
             EXPECT_EQ(r.data.size(), 1u);
         }},
        {"nobit:0x00",
         [](Port& p, VirtualRecorder&) {
             // The reply echoes the opcode without its 0x80 bit, with a normal length and normal
             // data.
             const Reply r = call(p, 0x00);
             EXPECT_EQ(r.header, requestHeader(0x00, 20));
             EXPECT_EQ(r.data.size(), 20u);
         }},
        {"shortheader:0x00",
         [](Port& p, VirtualRecorder&) {
             ASSERT_TRUE(p.write(requestHeader(0x00, 0)));
             // Only the first three bytes of the header arrive.
             EXPECT_EQ(p.read(100, QUIET_TIME), (Bytes{0x55, 0x80, 20}));
         }},
        {"data:0x07:5",
         [](Port& p, VirtualRecorder&) {
             // The clock-set request normally has an empty reply; here the reply carries five data
             // bytes.
             const Reply r = call(p, 0x07, le32(1800000000));
             EXPECT_EQ(r.header, requestHeader(0x87, 5));
             EXPECT_EQ(r.data.size(), 5u);
         }},
        {"status:0xFF",
         [](Port& p, VirtualRecorder&) {
             // Only the first status is 0xFF; the next one is back to normal.
             EXPECT_EQ(status(p), 0xFF);
             EXPECT_EQ(status(p), 0);
         }},
        {"busy:3",
         [](Port& p, VirtualRecorder&) {
             // Three busy answers come before status 0.
             int busy = 0;
             EXPECT_EQ(waitReady(p, &busy), 0);
             EXPECT_EQ(busy, 3);
         }},
        {"block:1",
         [](Port& p, VirtualRecorder& sim) {
             // The first block succeeds and block 1 fails, so no firmware is kept at all.
             transact(p, 0x0C, block(0, Bytes(256, 1)), 0);
             EXPECT_EQ(waitReady(p), 0);
             transact(p, 0x0C, block(1, Bytes(10, 2)), 0);
             EXPECT_EQ(waitReady(p), 0xFF);
             EXPECT_TRUE(sim.lastFirmware().empty());
         }},
    };
    VirtualRecorder& sim = start();
    // One recorder serves every row. Its faults are cleared for each row, and each port closes at
    // the end of its iteration.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.faultText);
        sim.clearFaults();
        sim.addFault(Fault::parse(row.faultText));
        Port port(sim.linkPath());
        ASSERT_TRUE(port.isOpen());
        row.check(port, sim);
        EXPECT_TRUE(port.read(1, 50ms).empty()) << "no stray bytes";
    }
}

// With hangup:2, the identity request is still answered, and the line drops once the second
// request is sent. Later writes fail and the link disappears.
TEST_F(SimProtocol, HangUpIsSeenByThePc) {
    Options o = options();
    o.faults.push_back(Fault::parse("hangup:2"));
    VirtualRecorder& sim = start(o);
    Port port(sim.linkPath());
    transact(port, 0x00, {}, 20);
    ASSERT_TRUE(port.write(requestHeader(0x0A, 0)));
    EXPECT_TRUE(port.hungUp());
    EXPECT_FALSE(port.write(requestHeader(0x0A, 0), 200ms));
    EXPECT_FALSE(fs::exists(fs::symlink_status(sim.linkPath())));
}

// While stalled, the recorder neither answers nor reads. 266-byte request frames are written, each
// with a 100 ms limit, until one cannot be written in time, which shows that unread input fills
// the line.
TEST_F(SimProtocol, StallLeavesRequestsUnreadUntilWritesBlock) {
    VirtualRecorder& sim = start();
    sim.addFault(Fault::parse("stall"));
    Port port(sim.linkPath());
    EXPECT_TRUE(call(port, 0x00).header.empty());
    bool blocked = false;
    const Bytes chunk = requestHeader(0x0C, 260) + block(0, Bytes(256, 0));
    for (int i = 0; i < 4096 && !blocked; ++i)
        blocked = !port.write(chunk, 100ms);
    EXPECT_TRUE(blocked);
}

// Garbage, a wrong-size request, an absurd length, and a PC that disconnects mid-request must all
// leave the recorder able to answer the next identity request.
TEST_F(SimProtocol, BadInputIsSurvived) {
    VirtualRecorder& sim = start();
    {
        Port port(sim.linkPath());
        // Bytes that start no request are skipped.
        ASSERT_TRUE(port.write(text("garbage\x01\x02")));
        transact(port, 0x00, {}, 20);
        // A request of the wrong size still gets a reply of the right size.
        transact(port, 0x00, le32(1), 20);
        // An absurd length is drained, not kept; the line recovers once it falls quiet.
        ASSERT_TRUE(port.write(requestHeader(0x4C, 0xFFFFFFFF) + text("records/a")));
        // A length of 0xFFFFFFFF is treated as data to drain, so nothing is answered during the
        // 700 ms of quiet.
        EXPECT_TRUE(port.read(1, 700ms).empty());
        transact(port, 0x00, {}, 20);
        // A PC that goes away in the middle of a request.
        ASSERT_TRUE(port.write(Bytes{0x55, 0x07, 4}));
    }
    // Waits 700 ms after the port closes mid-request, so the recorder can give up on the partial
    // request before a new port opens.
    std::this_thread::sleep_for(700ms);
    Port port(sim.linkPath());
    transact(port, 0x00, {}, 20);
}

// Three rounds of open, mark exclusive, and close. Each later open must find the mark cleared and
// the line working.
TEST_F(SimProtocol, LineServesOneOpenAfterAnother) {
    VirtualRecorder& sim = start();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            Port port(sim.linkPath());
            ASSERT_TRUE(port.isOpen());
            ::ioctl(port.fd(), TIOCEXCL);
            transact(port, 0x00, {}, 20);
            ASSERT_TRUE(port.write(requestHeader(0x67, 0))); // left unread
            std::this_thread::sleep_for(100ms);
        }
        // The exclusive mark of the last PC goes away with it. Its unread reply is left for the next
        // PC to discard when it opens the line, as the program's own ports do.
        EXPECT_TRUE(waitFor([&] {
            // While the previous mark is still set, this open can fail. fd() is then -1, the ioctl
            // fails, and waitFor keeps trying.
            Port probe(sim.linkPath());
            int exclusive = 1;
            return ::ioctl(probe.fd(), TIOCGEXCL, &exclusive) == 0 && exclusive == 0;
        }));
        std::this_thread::sleep_for(100ms);
        Port port(sim.linkPath());
        ::tcflush(port.fd(), TCIOFLUSH);
        // Once tcflush has discarded the leftover reply, nothing is waiting on the line.
        EXPECT_TRUE(port.read(1, 100ms).empty());
        EXPECT_EQ(transact(port, 0x0A, {}, 2).size(), 2u);
    }
}

// 0x66 makes the volume vanish and come back. 0x4B with 0 empties the records folder while the
// line stays up. 0x4B with 1 drops the line, removes the link and recreates it, clears the 0x8000
// status bit and adds two log records.
TEST_F(SimProtocol, RemountAndFormats) {
    Options o = options();
    o.demo = true;
    o.statusWord = 0x8000;
    o.fullFormatSeconds = 0.5;
    VirtualRecorder& sim = start(o);
    const fs::path volume = sim.volumeRoot();
    {
        Port port(sim.linkPath());
        transact(port, 0x66, {}, 0);
        EXPECT_TRUE(waitFor([&] { return !fs::exists(volume); }));
        EXPECT_TRUE(waitFor([&] { return fs::exists(volume); }));

        ASSERT_FALSE(fs::is_empty(volume / "records"));
        transact(port, 0x4B, {0}, 0);
        int busy = 0;
        // The records folder is emptied with at least one busy round, and the recorder is ready
        // again afterwards.
        EXPECT_EQ(waitReady(port, &busy), 0);
        EXPECT_GT(busy, 0);
        EXPECT_TRUE(fs::is_empty(volume / "records"));

        writeFile(volume / "records" / "left.wav", 10);
        transact(port, 0x4B, {1}, 0);
        EXPECT_TRUE(port.hungUp());
    }
    // The link first disappears, then comes back, before a new port can open.
    EXPECT_TRUE(waitFor([&] { return !fs::exists(fs::symlink_status(sim.linkPath())); }));
    ASSERT_TRUE(waitFor([&] { return fs::exists(sim.linkPath()); }));
    Port port(sim.linkPath());
    const Bytes id = transact(port, 0x00, {}, 20);
    ASSERT_EQ(id.size(), 20u);
    EXPECT_EQ(u16(&id[18]) & 0x8000, 0) << "a full format clears the advice to do one";
    EXPECT_TRUE(fs::is_empty(volume / "records"));
    const auto log = splitLog(sim.eventLog());
    ASSERT_GE(log.size(), 2u);
    // The last two log records must be code 18 with data {1}, followed by code 25.
    EXPECT_EQ(log[log.size() - 2].code, 18);
    EXPECT_EQ(log[log.size() - 2].data, Bytes{1});
    EXPECT_EQ(log.back().code, 25);
}

// Bytes 0 to 3 of the 0x67 reply hold the capacity. Bytes 8 to 11 fall by exactly the size of a
// file added anywhere under records. A file larger than the capacity leaves every other field at
// zero.
TEST_F(SimProtocol, MemoryStateFollowsTheVolume) {
    Options o = options();
    o.capacity = 100000;
    VirtualRecorder& sim = start(o);
    Port port(sim.linkPath());
    const Bytes before = transact(port, 0x67, {}, 16);
    ASSERT_EQ(before.size(), 16u);
    EXPECT_EQ(u32(&before[0]), 100000u);
    writeFile(sim.volumeRoot() / "records" / "x" / "a.wav", 10000);
    const Bytes after = transact(port, 0x67, {}, 16);
    EXPECT_EQ(u32(&before[8]) - u32(&after[8]), 10000u);
    writeFile(sim.volumeRoot() / "records" / "big.wav", 200000);
    EXPECT_EQ(transact(port, 0x67, {}, 16), le32(100000) + Bytes(12, 0)) << "free space never below 0";
}

// The clock set by 0x07 keeps running from that value. 0x59 with 5 also moves it. The battery
// reply is a little-endian 16-bit value and a flag: 25600 (0x6400) gives {0x00, 0x64, 0}, and
// 12800 with the flag gives {0x00, 0x32, 1}.
TEST_F(SimProtocol, ClockRunsOnFromWhereItWasSetAndBatteryIsReported) {
    VirtualRecorder& sim = start();
    Port port(sim.linkPath());
    const uint32_t value = 1402000000;
    transact(port, 0x07, le32(value), 0);
    const uint32_t read = u32(transact(port, 0x06, {}, 4).data());
    EXPECT_GE(read, value);
    EXPECT_LE(read, value + 2);
    EXPECT_GE(sim.clock(), value);

    transact(port, 0x59, le32(5) + le32(value + 1000), 0);
    EXPECT_LE(u32(transact(port, 0x06, {}, 4).data()) - (value + 1000), 2u);

    sim.setBattery(25600, false);
    EXPECT_EQ(transact(port, 0x4D, {}, 3), (Bytes{0x00, 0x64, 0}));
    sim.setBattery(12800, true);
    EXPECT_EQ(transact(port, 0x4D, {}, 3), (Bytes{0x00, 0x32, 1}));
}

TEST_F(SimProtocol, EventLogRecordsWhatHappenedAndReadsInPages) {
    VirtualRecorder& sim = start();
    writeFile(sim.volumeRoot() / "records" / "a.wav", 10);
    Port port(sim.linkPath());
    const Bytes rate = le32(u32(transact(port, 0x0E, {}, 4).data()) == 8000 ? 11025 : 8000);
    transact(port, 0x0F, rate, 0);
    // Writing the same rate a second time must add no log record.
    transact(port, 0x0F, rate, 0); // no change, no record
    transact(port, 0x07, le32(1500000000), 0);
    transact(port, 0x03, le32(0x1234), 0);
    transact(port, 0x4C, text("records/a.wav") + Bytes{0}, 0);
    transact(port, 0x40, {1}, 0);
    transact(port, 0x41, {1}, 0);
    transact(port, 0x0C, END_MARKER, 0);

    // The log is read in 256-byte pages while page × 256 is below the length; a length of 300
    // reads pages 0 and 1. It is then cut to the length, which drops the zero fill of the last
    // page.
    const uint32_t length = u32(transact(port, 0x5A, {}, 4).data());
    Bytes log;
    for (uint32_t page = 0; page * 256 < length; ++page)
        log = log + transact(port, 0x5B, le32(page), 256);
    // Pages beyond the end read as 256 zero bytes.
    EXPECT_EQ(transact(port, 0x5B, le32(length / 256 + 1), 256), Bytes(256, 0)) << "pages past the end";
    log.resize(length);
    EXPECT_EQ(log, sim.eventLog());

    const auto records = splitLog(log);
    const std::vector<uint8_t> expectedCodes = {0, 6, 1, 4, 17, 23, 24, 19};
    std::vector<uint8_t> codes;
    for (const auto& r : records)
        codes.push_back(r.code);
    ASSERT_EQ(codes, expectedCodes);
    EXPECT_EQ(records[1].data, rate);
    // The clock record holds the new time followed by four zero bytes.
    EXPECT_EQ(records[2].data, le32(1500000000) + le32(0));
    EXPECT_EQ(records[3].data, Bytes{0}) << "a PIN where there was none is switched on";
    // The deletion record holds the name without its "records/" folder, followed by 16 zero bytes.
    EXPECT_EQ(records[4].data, text("a.wav") + Bytes(16, 0));
    EXPECT_EQ(records[5].data, Bytes{1});
    EXPECT_GE(records[6].time, 1500000000u) << "times follow the recorder's clock";
}

// Checks the layout the PC reads: RIFF, WAVE, "fmt ", "krv4", "data" back to back.
struct WavInfo {
    bool valid = false;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    // The byte at offset 2 of the krv4 chunk's data.
    uint8_t modeFlags = 0;
    // The little-endian u32 at offset 12 of the krv4 chunk's data.
    uint32_t ringPosition = 0;
    // The offset where the audio data starts, just after the data chunk's header.
    size_t headerLength = 0;
    uint32_t dataLength = 0;
};

// The chunks are read at fixed places, one straight after another. With a 16-byte "fmt " chunk,
// krv4 begins at 36 and its data at 44; with 16 bytes of krv4 data, "data" begins at 60 and the
// audio at 68. Any id or size that does not fit leaves valid false.
WavInfo readWav(const Bytes& f) {
    WavInfo w;
    auto id = [&](size_t at, const char* name) {
        return at + 4 <= f.size() && std::memcmp(&f[at], name, 4) == 0;
    };
    if (!id(0, "RIFF") || !id(8, "WAVE") || !id(12, "fmt "))
        return w;
    const size_t fmt = 20, fmtLength = u32(&f[16]);
    const size_t krv = fmt + fmtLength;
    if (fmtLength < 16 || !id(krv, "krv4"))
        return w;
    const size_t priv = krv + 8, privLength = u32(&f[krv + 4]);
    const size_t data = priv + privLength;
    if (privLength < 16 || !id(data, "data"))
        return w;
    w = {true,        u16(&f[fmt + 2]),   u32(&f[fmt + 4]), u16(&f[fmt + 14]),
         f[priv + 2], u32(&f[priv + 12]), data + 8,         u32(&f[data + 4])};
    return w;
}

TEST_F(SimProtocol, DemoVolumeHoldsRecordingsAndARingFile) {
    Options o = options();
    o.demo = true;
    VirtualRecorder& sim = start(o);
    const fs::path records = sim.volumeRoot() / "records";
    int wavs = 0, inSubFolder = 0, rings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(records)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        const Bytes file = readFile(entry.path());
        const WavInfo w = readWav(file);
        ASSERT_TRUE(w.valid);
        EXPECT_EQ(w.headerLength + w.dataLength, file.size());
        // Computes whole seconds of audio. For example, 32000 bytes at 16000 Hz, mono, 16-bit
        // gives 32000 × 8 / (1 × 16 × 16000) = 1.
        EXPECT_GT(w.dataLength * 8 / (w.channels * w.bits * w.rate), 0u) << "at least a second of audio";
        const std::string ext = entry.path().extension().string();
        // A ring file needs its header at one of three sizes, mode bit 0x04 set, and a ring
        // position past both 2048 and the header but inside the file.
        if (ext == ".RNG") {
            ++rings;
            EXPECT_TRUE(w.headerLength == 512 || w.headerLength == 2048 || w.headerLength == 4096);
            EXPECT_EQ(w.modeFlags & 0x04, 0x04);
            EXPECT_GE(w.ringPosition, 2048u);
            EXPECT_GT(w.ringPosition, w.headerLength) << "an unroll has two parts to swap";
            EXPECT_LT(w.ringPosition, file.size());
        } else {
            ++wavs;
            inSubFolder += entry.path().parent_path() != records;
        }
    }
    // At least three plain recordings, exactly one of them in a subfolder, and exactly one ring
    // file.
    EXPECT_GE(wavs, 3);
    EXPECT_EQ(inSubFolder, 1);
    EXPECT_EQ(rings, 1);

    // Every file on the demo volume, the ring file included, has one log record of code 2 and one
    // of code 3.
    int starts = 0, stops = 0;
    for (const auto& r : splitLog(sim.eventLog())) {
        starts += r.code == 2;
        stops += r.code == 3;
    }
    EXPECT_EQ(starts, wavs + rings);
    EXPECT_EQ(stops, wavs + rings);
}

// Kinds that take no opcode report -1. Values keep their sign, and "once" sets the flag. Each
// malformed string must throw std::invalid_argument.
TEST(SimFaultParse, ReadsEveryKindAndRejectsNonsense) {
    using K = Fault::Kind;
    const struct {
        const char* faultText;
        K kind;
        int opcode;
        long value;
        bool once;
    } good[] = {
        {"silent:0x0A", K::Silent, 0x0A, 0, false},     {"length:10:-1", K::Length, 10, -1, false},
        {"length:0x00:+2:once", K::Length, 0, 2, true}, {"nobit:0x7F", K::NoReplyBit, 0x7F, 0, false},
        {"shortheader:0", K::ShortHeader, 0, 0, false}, {"data:0x07:5", K::Data, 7, 5, false},
        {"status:0xFF", K::Status, -1, 255, false},     {"busy:3", K::Busy, -1, 3, false},
        {"hangup:2", K::HangUp, -1, 2, false},          {"stall", K::Stall, -1, 0, false},
        {"block:1:once", K::BlockFail, -1, 1, true},
    };
    for (const auto& g : good) {
        SCOPED_TRACE(g.faultText);
        const Fault f = Fault::parse(g.faultText);
        EXPECT_EQ(f.kind, g.kind);
        EXPECT_EQ(f.opcode, g.opcode);
        EXPECT_EQ(f.value, g.value);
        EXPECT_EQ(f.once, g.once);
    }
    // Among the rejected strings: an opcode with the 0x80 bit set, a length change of 0, busy:0, a
    // value given to stall, once given to hangup, and a negative data size.
    for (const char* bad :
         {"", "bogus", "silent", "silent:0x80", "silent:zz", "silent:1:2", "length:0x00", "length:0x00:0",
          "status:256", "busy:0", "stall:1", "hangup:2:once", "data:0x07:-1", "block:0xFFFF"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Fault::parse(bad), std::invalid_argument);
    }
}

} // namespace
