/*
 * Checks the device's request and reply framing against a fake serial port whose shared
 * FakePortState queues the bytes the recorder answers with and records what was written and how
 * often the port was purged. A request is a six-byte header (0x55, the opcode and a length)
 * followed by any payload. A reply carries the opcode with 0x80 added, and its length counts the
 * data after the header. Malformed or short replies throw after one purge, and failed port calls
 * throw without one.
 */
#include "BusyWatcherSpy.h"
#include "FakeSerialPort.h"
#include "ThrownKind.h"
#include "device/Device.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::FakePortState;
using korvel::test::FakeSerialPort;
using korvel::test::Thrown;
using korvel::test::whatThrows;

namespace {

// The test keeps its own handle on the port state, since the FakeSerialPort itself is handed over
// to the device; three busy rounds is the limit the give-up test counts on.
struct LinkFixture : ::testing::Test {
    std::shared_ptr<FakePortState> port = std::make_shared<FakePortState>();
    Device device{[] {
        DeviceConfig config;
        config.waitReadyMaxBusyRounds = 3;
        return config;
    }()};
    void SetUp() override { device.attachPort(std::make_unique<FakeSerialPort>(port)); }
};

} // namespace

TEST_F(LinkFixture, QuerySendsAHeaderAndReadsTheReply) {
    // The data bytes give a little-endian level, 0x00 + 0x64 * 256 = 25600, and the charging flag
    // comes from the third byte.
    port->queueReplyHeader(0x4D, 3);
    port->queue({0x00, 0x64, 0x01});
    const BatteryState battery = device.ReadBattery();
    EXPECT_EQ(port->written, (std::vector<uint8_t>{0x55, 0x4D, 0, 0, 0, 0}));
    EXPECT_EQ(battery.level, 25600);
    EXPECT_TRUE(battery.charging);
}

TEST_F(LinkFixture, ExchangeSendsHeaderThenPayload) {
    port->queueReplyHeader(0x01, 1);
    port->queue({0});
    // The PIN text 1a2B goes out as 0x1A2B in four little-endian bytes after a header of length 4;
    // a reply byte of 0 means accepted.
    EXPECT_TRUE(device.CheckPin("1a2B"));
    EXPECT_EQ(port->written, (std::vector<uint8_t>{0x55, 0x01, 4, 0, 0, 0, 0x2B, 0x1A, 0, 0}));
}

TEST_F(LinkFixture, BadReplyHeadersAreRejectedAndPurged) {
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
    };
    const Case cases[] = {
        {"length one larger", {0x55, 0x8A, 3, 0, 0, 0, 0, 0, 0}},
        {"length one smaller", {0x55, 0x8A, 1, 0, 0, 0, 0}},
        {"no reply bit", {0x55, 0x0A, 2, 0, 0, 0, 0, 0}},
        {"no frame mark", {0x54, 0x8A, 2, 0, 0, 0, 0, 0}},
        {"other opcode", {0x55, 0x8B, 2, 0, 0, 0, 0, 0}},
    };
    // Resetting the queue and the count for each case makes each case show exactly one purge,
    // which drains everything left after its header.
    for (const auto& c : cases) {
        port->incoming.clear();
        port->purges = 0;
        port->queue(c.header);
        EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::IOError) << c.what;
        EXPECT_EQ(port->purges, 1) << c.what;
        EXPECT_TRUE(port->incoming.empty()) << c.what;
    }
}

TEST_F(LinkFixture, ShortRepliesAreReadErrorsAfterAPurge) {
    port->queue({0x55, 0x8A, 2});
    EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::ReadError);
    EXPECT_EQ(port->purges, 1);

    // The purge count carries over from the cut-off header above, hence 2 after a header that
    // promises 16 bytes and gets only 3.
    port->queueReplyHeader(0x67, 16);
    port->queue({1, 2, 3});
    EXPECT_EQ(whatThrows([&] { device.ReadMemoryState(); }), Thrown::ReadError);
    EXPECT_EQ(port->purges, 2);
}

TEST_F(LinkFixture, CommandAnsweredWithDataIsRejected) {
    port->queueReplyHeader(0x03, 2);
    port->queue({0, 0});
    EXPECT_EQ(whatThrows([&] { device.Command(0x03, "\0\0\0\0", 4); }), Thrown::IOError);
}

TEST_F(LinkFixture, FailingCallsThrowWithoutPurgeShortWritesWithOne) {
    port->failWrites = true;
    EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::IOError);
    EXPECT_EQ(port->purges, 0);

    port->failWrites = false;
    // Letting only 3 of the 6 header bytes out is a short write, which, unlike a failed call, is
    // followed by a purge.
    port->writeLimit = 3;
    EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::IOError);
    EXPECT_EQ(port->purges, 1);

    port->writeLimit = SIZE_MAX;
    port->failReads = true;
    EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::IOError);
    EXPECT_EQ(port->purges, 1);
}

TEST_F(LinkFixture, WaitReadyPollsWhileBusyAndFailsOnOtherValues) {
    const auto status = [&](uint8_t value) {
        port->queueReplyHeader(0x0A, 2);
        port->queue({value, 0});
    };
    status(1);
    status(1);
    status(0);
    status(1); // left for the next request
    device.WaitReady();
    // Three requests of six bytes were written; the fourth reply, a header and two data bytes,
    // stays queued as 8 bytes.
    EXPECT_EQ(port->written.size(), 3u * 6);
    EXPECT_EQ(port->incoming.size(), 8u);

    port->incoming.clear();
    status(1);
    status(0xFF);
    EXPECT_EQ(whatThrows([&] { device.WaitReady(); }), Thrown::IOError);
}

TEST_F(LinkFixture, WaitReadyGivesUpOnARecorderBusyForever) {
    for (int i = 0; i < 10; ++i) {
        port->queueReplyHeader(0x0A, 2);
        port->queue({1, 0});
    }
    EXPECT_EQ(whatThrows([&] { device.WaitReady(); }), Thrown::IOError);
    EXPECT_EQ(port->written.size(), 4u * 6); // the first answer and three more busy rounds
}

TEST(WaitReadyWatcher, HearsOfALongBusyWaitAndMayStopIt) {
    struct Case {
        const char* what;
        int busyAnswers;   // before the ready one
        int cancelAtCheck; // 0: the watcher lets the wait go on
        std::vector<bool> told;
        size_t requests;
        bool cancelled;
    };
    // Status rounds are 10 ms apart: the third busy answer comes after the 15 ms notice time.
    const Case cases[] = {
        {"a long wait", 3, 0, {true, false}, 4, false},
        {"a short wait", 1, 0, {}, 2, false},
        {"stopped at the first check", 3, 1, {}, 1, true},
        {"stopped after the notice", 3, 3, {true, false}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto port = std::make_shared<FakePortState>();
        // Queues the busy replies and then one ready reply, e.g. 1, 1, 1, 0 for three.
        for (int i = 0; i <= c.busyAnswers; ++i) {
            port->queueReplyHeader(0x0A, 2);
            port->queue({static_cast<uint8_t>(i < c.busyAnswers ? 1 : 0), 0});
        }
        DeviceConfig config;
        config.busyNoticeMs = 15;
        Device device(config);
        device.attachPort(std::make_unique<FakeSerialPort>(port));
        test::BusyWatcherSpy watcher;
        watcher.cancelAtCheck = c.cancelAtCheck;
        bool cancelled = false;
        try {
            device.WaitReady(&watcher);
        } catch (const CancelException&) {
            cancelled = true;
        }
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(watcher.told, c.told);
        // Each status request is a bare six-byte header, so the written size counts the requests.
        EXPECT_EQ(port->written.size(), c.requests * 6);
    }
}

TEST_F(LinkFixture, TransfersOnAClosedLinkFail) {
    device.Close();
    EXPECT_EQ(whatThrows([&] { device.ReadStatus(); }), Thrown::IOError);
}
