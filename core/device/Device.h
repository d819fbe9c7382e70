// The one object that owns the serial link to the recorder and what is known of it.
#pragma once

#include "app/BusyWait.h"
#include "platform/PortAccess.h"
#include "platform/SerialPort.h"
#include "platform/SystemRoots.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

// Non-zero while a long operation uses the link or the volume; periodic link work skips its turn then.
// Read and written on the user-interface thread only.
extern int LinkBusyCount;

// Raises LinkBusyCount for its lifetime.
class LinkBusyScope {
public:
    LinkBusyScope() { ++LinkBusyCount; }
    ~LinkBusyScope() { --LinkBusyCount; }
    LinkBusyScope(const LinkBusyScope&) = delete;
    LinkBusyScope& operator=(const LinkBusyScope&) = delete;
};

using DeviceIdentity = std::array<uint8_t, 20>;
// The model and the firmware version text each take 8 bytes of the identity, at offsets 0 and 8.
inline constexpr size_t IDENTITY_TEXT_LENGTH = 8;

// DeviceCapabilities bits.
enum : uint32_t {
    CAP_WEEKLY_TIMERS = 0x01,
    CAP_TIME_SERVICE = 0x02,
    CAP_EVENT_LOG = 0x04,
    CAP_ADAPTIVE_GAIN = 0x08,
    CAP_WATERMARK = 0x10,
};

struct MemoryState {
    uint64_t capacity = 0;
    uint64_t free = 0;
    uint64_t used = 0;
};

struct BatteryState {
    uint16_t level = 0; // charge in 1/256 percent
    bool charging = false;
};

// Where Device looks for the recorder and its volume, how it opens a port, and its patience.
struct DeviceConfig {
    SystemRoots roots;
    std::vector<std::string> namedPorts; // tried first (--port, KORVEL_PORTS)
    std::vector<std::string>
        mediaRoots; // folders whose sub-folders are volumes (--media-root, KORVEL_MEDIA_ROOTS)
    std::function<PortOpening(const std::string&)> openPort = openPosixSerialPort;
    // Whether the user may open a port, asked without opening it.
    std::function<PortAccess(const std::string&)> portAccess = systemPortAccess;
    // Timing of the volume wait after a remount; shorter in tests.
    int remountPollMs = 20;
    int remountLimitMs = 5000;
    int remountSettleMs = 2000;
    // A recorder that answers busy for more than this many status rounds in a row (10 ms apart,
    // so at least two minutes) is taken for a failed one: WaitReady throws DeviceIOError.
    int waitReadyMaxBusyRounds = 12000;
    // How long the recorder may answer busy before the person waiting is told so.
    int busyNoticeMs = 3000;

    // The system roots plus KORVEL_PORTS and KORVEL_MEDIA_ROOTS, with the given ones in front.
    static DeviceConfig fromEnvironment(const std::vector<std::string>& ports = {},
                                        const std::vector<std::string>& mediaRoots = {});
};

class Device {
public:
    struct DeviceIOError {};
    struct DeviceReadError : DeviceIOError {};

    static constexpr int PROBE_TIMEOUT_MS = 250;
    static constexpr int LINK_TIMEOUT_MS = 1000;
    static constexpr int DELETE_TIMEOUT_MS = 60000;

    explicit Device(DeviceConfig config = DeviceConfig::fromEnvironment());
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Framing and the five transfers.
    void SendHeader(uint8_t opcode, uint32_t length);
    void ReadReplyHeader(uint8_t opcode, uint32_t expectedLength);
    void WritePayload(const void* payload, uint32_t length);
    void ReadReply(void* reply, uint32_t length);
    void Command(uint8_t opcode, const void* payload, uint32_t length);
    void Query(uint8_t opcode, void* reply, uint32_t replyLength);
    void Exchange(uint8_t opcode, const void* payload, uint32_t length, void* reply, uint32_t replyLength);
    // Polls the status until the recorder is ready. A watcher hears when the recorder has been busy
    // for busyNoticeMs and may stop the wait between polls.
    void WaitReady(BusyWaitWatcher* watcher = nullptr);
    void SetTimeouts(int milliseconds);

    // Discovery, identity and the storage volume. Open passes over the ports another program holds;
    // portsInUse() names them afterwards.
    bool Open();
    bool CheckIdentity();
    void Close();
    bool FindDrive();
    void Remount();

    // The general commands.
    bool CheckPin(const std::string& pinText);
    bool ChangePin(const std::string& currentText, const std::string& newText);
    void ReadMemoryState();
    BatteryState ReadBattery();
    uint8_t ReadStatus();
    // Refuses a name that checkRecorderName refuses before anything is sent.
    void DeleteFile(const std::string& relativePath);
    void SendDisconnectNotice();

    // The recorder's clock (DeviceClock.cpp). GetTime and SetTime set the clock offset.
    int64_t GetTime();
    void SetTime(int64_t pcTime);
    uint32_t GetTimeUtc();
    void SetTimeFromService(uint32_t code, uint32_t utc);
    // The recorder's current time in PC terms: PC now minus the clock offset.
    int64_t Now() const;

    bool isOpen() const { return port_ != nullptr; }
    const DeviceIdentity& identity() const { return identity_; }
    uint16_t serialNumber() const;
    uint16_t statusWord() const;
    std::string model() const;
    const std::string& firmwareVersion() const { return firmwareVersion_; }
    uint32_t capabilities() const { return capabilities_; }
    const std::string& volumeLabel() const { return volumeLabel_; }
    bool hasDrive() const { return driveKnown_; }
    const std::string& driveRoot() const { return driveRoot_; }
    const MemoryState& memoryState() const { return memory_; }
    bool remountPending() const { return remountPending_; }
    void setRemountPending(bool pending) { remountPending_ = pending; }
    int64_t clockOffset() const { return clockOffset_; }
    void setClockOffset(int64_t offset) { clockOffset_ = offset; }
    const std::string& portPath() const { return portPath_; }
    const std::vector<std::string>& portsInUse() const { return portsInUse_; }
    const DeviceConfig& config() const { return config_; }

    // For tests: takes an already open port as the accepted link.
    void attachPort(std::unique_ptr<SerialPort> port, std::string path = {});
    void setIdentity(const DeviceIdentity& identity) { identity_ = identity; }

private:
    std::string identityText(size_t offset) const;
    void writeStep(const void* data, size_t size);
    void readStep(void* data, size_t size);

    DeviceConfig config_;
    DeviceIdentity identity_{};
    std::unique_ptr<SerialPort> port_;
    std::string portPath_;
    std::vector<std::string> portsInUse_;
    bool driveKnown_ = false;
    MemoryState memory_;
    std::string driveRoot_;
    std::string firmwareVersion_;
    uint32_t capabilities_ = 0;
    std::string volumeLabel_;
    bool remountPending_ = false;
    int64_t clockOffset_ = 0;
};

// Reads a PIN text as a hexadecimal number, up to the first character that is not a hex digit
// (an empty text is 0; a value too large for 32 bits saturates).
uint32_t parsePinText(const std::string& text);

// The 0x4C payload: the path in the ANSI code page, '\' turned into '/', and a terminating zero.
std::vector<uint8_t> deletePayload(const std::string& relativePath);

// Refused names of files on the recorder's volume (format: the path relative to the volume root).
inline constexpr char NAME_NOT_FOR_RECORDER[] =
    "The name %s cannot be passed to the recorder unchanged, so it is not deleted";

// Throws Exception (NAME_NOT_FOR_RECORDER) when the recorder would be given another name than this:
// a character its code page lacks turns into '?', and a '\' into a folder separator, which names a
// different file.
void checkRecorderName(const std::string& relativePath);

} // namespace korvel
