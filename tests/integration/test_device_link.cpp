// The link, discovery and general commands against the virtual recorder over a real pty.
#include "RecorderFixture.h"
#include "ThrownKind.h"
#include "app/Bytes.h"
#include "app/Errors.h"
#include "device/Gauges.h"

#include <pty.h>
#include <unistd.h>

using namespace korvel;
using korvel::test::RecorderFixture;
using korvel::test::Thrown;
using korvel::test::whatThrows;

namespace {

// Each request adds 1 when its opcode matches and 0 otherwise.
int countRequests(const std::vector<sim::Request>& requests, uint8_t opcode) {
    int n = 0;
    for (const auto& r : requests)
        n += r.opcode == opcode;
    return n;
}

// Every test here starts with a Device already open on a recorder with serial 417 and firmware
// V2.05.01.
class LinkTest : public RecorderFixture {
protected:
    std::unique_ptr<Device> device;
    void SetUp() override {
        // The base SetUp must run first, because it creates the folder and sets linkPath and
        // mediaRoot; serial and firmware must be set before startRecorder, which builds the
        // recorder from options.
        RecorderFixture::SetUp();
        options.serial = 417;
        options.firmware = "V2.05.01";
        startRecorder();
        device = openDevice();
    }
};

} // namespace

TEST_F(LinkTest, OpensReadsIdentityAndFindsTheVolume) {
    EXPECT_EQ(device->serialNumber(), 417);
    EXPECT_EQ(device->firmwareVersion(), "V2.05.01");
    // The serial 417 appears zero-padded to five digits in the label.
    EXPECT_EQ(device->volumeLabel(), "KRVL2_00417");
    EXPECT_TRUE(device->capabilities() & CAP_WATERMARK);
    ASSERT_TRUE(device->FindDrive());
    // The drive can only be the recorder's volume, since config lists that media root alone.
    EXPECT_EQ(device->driveRoot(), recorder->volumeRoot().string());
    device->ReadMemoryState();
    EXPECT_EQ(device->memoryState().capacity, options.capacity);
    // used is checked as capacity minus free, not against a figure of its own.
    EXPECT_EQ(device->memoryState().used, device->memoryState().capacity - device->memoryState().free);
}

TEST_F(LinkTest, FaultyRepliesAreRejectedAndTheNextRequestStartsClean) {
    struct Case {
        const char* fault;
        Thrown expected;
        std::function<void(Device&)> request;
    };
    const auto status = [](Device& d) { d.ReadStatus(); };
    // Faults marked once spoil a single reply; "status:0xFF" is not marked once, so clearFaults is
    // needed before the follow-up read. Wrong lengths, a missing bit and bad data are IOError,
    // while a short header or no reply at all are ReadError.
    const Case cases[] = {
        {"length:0x0A:+1:once", Thrown::IOError, status},
        {"length:0x0A:-1:once", Thrown::IOError, status},
        {"nobit:0x0A:once", Thrown::IOError, status},
        {"shortheader:0x0A:once", Thrown::ReadError, status},
        {"silent:0x0A:once", Thrown::ReadError, status},
        {"data:0x03:2:once", Thrown::IOError, [](Device& d) { d.Command(0x03, "\0\0\0\0", 4); }},
        {"status:0xFF", Thrown::IOError, [](Device& d) { d.WaitReady(); }},
    };
    for (const auto& c : cases) {
        recorder->addFault(sim::Fault::parse(c.fault));
        EXPECT_EQ(whatThrows([&] { c.request(*device); }), c.expected) << c.fault;
        recorder->clearFaults();
        // Nothing of the rejected reply is left in the receive queue.
        EXPECT_EQ(whatThrows([&] { EXPECT_EQ(device->ReadStatus(), 0); }), Thrown::Nothing) << c.fault;
    }
}

TEST_F(LinkTest, WaitReadyPollsThroughBusyRounds) {
    // The three busy rounds plus the round that lets WaitReady return give the four requests
    // counted below.
    recorder->addFault(sim::Fault::parse("busy:3"));
    recorder->clearRequests();
    device->WaitReady();
    EXPECT_EQ(countRequests(recorder->requests(), 0x0A), 4);
}

TEST_F(LinkTest, AWriteThatCannotGetThroughTimesOut) {
    recorder->addFault(sim::Fault::parse("stall"));
    // 1 << 20 is 1,048,576 bytes, all sent in one command while the recorder stalls.
    std::vector<uint8_t> big(1 << 20, 'x');
    EXPECT_EQ(whatThrows([&] { device->Command(0x4C, big.data(), static_cast<uint32_t>(big.size())); }),
              Thrown::IOError);
}

TEST_F(LinkTest, AHangUpFailsTheNextTransfer) {
    recorder->addFault(sim::Fault::parse("hangup:1"));
    // Which of the two reads fails is not pinned down; only that one of them throws.
    EXPECT_NE(whatThrows([&] {
                  device->ReadStatus();
                  device->ReadStatus();
              }),
              Thrown::Nothing);
}

TEST_F(LinkTest, PinCheckAndChange) {
    // Both are replaced because the recorder takes its PIN from options when it starts.
    recorder.reset();
    device.reset();
    options.pin = 0x1A2B;
    startRecorder();
    device = openDevice();
    // PIN text is matched as hex digits whatever their case and with leading zeros: "1a2B" and
    // "00001a2b" both match 0x1A2B, and the new text "99" is stored as 0x99. A wrong old PIN
    // leaves the stored one unchanged.
    EXPECT_FALSE(device->CheckPin(""));
    EXPECT_TRUE(device->CheckPin("1a2B"));
    EXPECT_FALSE(device->ChangePin("1A2C", "99"));
    EXPECT_EQ(recorder->pin(), 0x1A2Bu);
    EXPECT_TRUE(device->ChangePin("00001a2b", "99"));
    EXPECT_EQ(recorder->pin(), 0x99u);
}

TEST_F(LinkTest, DeleteSendsTheRelativePathAndBatteryReadsBack) {
    recorder->clearRequests();
    // A '\\' would reach the recorder as a folder separator, naming another file: nothing is sent.
    EXPECT_THROW(device->DeleteFile("records\\2014\\a.wav"), Exception);
    EXPECT_TRUE(recorder->requests().empty());
    device->DeleteFile("records/2014/a.wav");
    const auto requests = recorder->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().opcode, 0x4C);
    // The 18 characters of the path plus the terminating zero byte make 19.
    EXPECT_EQ(requests.back().length, 19u);
    const std::string text = "records/2014/a.wav";
    std::vector<uint8_t> expected(text.begin(), text.end());
    expected.push_back(0);
    EXPECT_EQ(requests.back().payload, expected);

    recorder->setBattery(25600, true);
    const BatteryState battery = device->ReadBattery();
    EXPECT_EQ(battery.level, 25600);
    EXPECT_TRUE(battery.charging);
    EXPECT_EQ(batteryGauge(battery).percent, 100);
}

TEST_F(LinkTest, RemountWaitsForTheVolumeToComeBack) {
    ASSERT_TRUE(device->FindDrive());
    device->setRemountPending(true);
    recorder->clearRequests();
    device->Remount();
    // Exactly one remount request per Remount call.
    EXPECT_EQ(countRequests(recorder->requests(), 0x66), 1);
    EXPECT_FALSE(device->remountPending());
    EXPECT_TRUE(device->hasDrive());
    // The records folder reappearing shows the volume was mounted back before Remount returned.
    EXPECT_TRUE(std::filesystem::exists(recorder->volumeRoot() / "records"));
}

TEST_F(LinkTest, DisconnectNoticeIsAHeaderWithoutReply) {
    recorder->clearRequests();
    device->SendDisconnectNotice();
    device->Close();
    device->SendDisconnectNotice(); // on a closed link: ignored
    // The notice gets no reply, so the test polls up to 100 times 10 ms for it to arrive; the
    // notice after Close must add nothing, hence exactly one request.
    for (int i = 0; i < 100 && recorder->requests().empty(); ++i)
        usleep(10000);
    const auto requests = recorder->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].opcode, 0x68);
    EXPECT_EQ(requests[0].length, 0u);
}

// Ports are listed so that a missing path, a silent terminal and a recorder of another model come
// before both recorders, and 418 precedes the fixture's 417, so the first recorder found wins.
TEST_F(RecorderFixture, DiscoverySkipsPortsThatAreNotRecordersAndTakesTheFirstRecorder) {
    options.serial = 417;
    startRecorder();
    sim::Options second = options;
    second.serial = 418;
    second.linkPath = folder / "link2";
    sim::VirtualRecorder other(second);
    other.start();
    sim::Options notRecorder = options;
    notRecorder.model = "ABCDEFGH";
    notRecorder.linkPath = folder / "link3";
    sim::VirtualRecorder stranger(notRecorder);
    stranger.start();

    // A terminal that never answers.
    int master = -1, slave = -1;
    char name[256];
    // The master end is never read or answered, so probing the slave's name gets no reply and
    // discovery must move on.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);

    Device device(config({"/nonexistent/port", name, notRecorder.linkPath.string(), second.linkPath.string(),
                          options.linkPath.string()}));
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.serialNumber(), 418);
    EXPECT_EQ(device.portPath(), second.linkPath.string());
    // The fixture's recorder saw no request at all, so discovery stopped at the first match.
    EXPECT_TRUE(recorder->requests().empty());
    ::close(slave);
    ::close(master);
}

TEST_F(LinkTest, APortInUseIsLeftAloneEvenForRoot) {
    // The holder has asked and not read its answer yet; a second opener must not swallow it.
    device->SendHeader(0x00, 0);
    // While the link is held, a second opening gets no port and reports the port as in use.
    const PortOpening second = openPosixSerialPort(options.linkPath.string());
    EXPECT_EQ(second.port, nullptr);
    EXPECT_TRUE(second.inUse);
    DeviceIdentity identity{};
    EXPECT_NO_THROW({
        device->ReadReplyHeader(0x00, 20);
        device->ReadReply(identity.data(), 20);
    });
    // The answer read now equals the identity read at Open, so the second opener consumed none of
    // the pending reply.
    EXPECT_EQ(identity, device->identity());

    Device other(config());
    EXPECT_FALSE(other.Open());
    // The failed Open names the held port, and the list is empty again once Open succeeds after
    // Close.
    EXPECT_EQ(other.portsInUse(), std::vector<std::string>{options.linkPath.string()});

    device->Close();
    ASSERT_TRUE(other.Open());
    EXPECT_TRUE(other.portsInUse().empty());
    EXPECT_EQ(other.serialNumber(), 417);
}
