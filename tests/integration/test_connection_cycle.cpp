// The connection cycle and the status panel's readings against the virtual recorder over a pty.
#include "RecorderFixture.h"
#include "app/Pages.h"
#include "device/ConnectionCycle.h"
#include "device/StatusPanelModel.h"

#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <thread>

using namespace korvel;
using namespace korvel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps what the cycle asked of its window.
class RecordingHost : public ConnectionHost {
public:
    std::vector<int> events;
    std::vector<int> pagesShown;
    std::vector<std::string> pinTextsShown;
    std::function<bool(std::string&)> answerPin = [](std::string&) { return false; };
    int armedMs = -1; // -1: timer 1 not running

    void postDeviceEvent(int code) override { events.push_back(code); }
    bool enterPin(std::string& pinText) override {
        pinTextsShown.push_back(pinText);
        return answerPin(pinText);
    }
    void showPage(int pageId) override { pagesShown.push_back(pageId); }
    void showPortsWithoutPermission(const std::vector<std::string>&) override {}
    void armProbeTimer(int ms) override { armedMs = ms; }
    void killProbeTimer() override { armedMs = -1; }
};

class ConnectionCycleTest : public RecorderFixture {
protected:
    RecordingHost host;
    std::unique_ptr<Device> device;
    std::unique_ptr<ConnectionCycle> cycle;

    void makeCycle() {
        device = std::make_unique<Device>(config());
        cycle = std::make_unique<ConnectionCycle>(*device, host);
    }
    // Starts the window's cycle and lets timer 1 fire.
    void connect() {
        makeCycle();
        cycle->start();
        EXPECT_EQ(host.armedMs, ConnectionCycle::FIRST_PROBE_MS);
        cycle->probeTimer();
    }
    bool requested(uint8_t opcode) const {
        for (const auto& r : recorder->requests())
            if (r.opcode == opcode)
                return true;
        return false;
    }
    // A request the PC sends without waiting for a reply reaches the recorder a moment later.
    bool eventuallyRequested(uint8_t opcode) const {
        for (int i = 0; i < 100; ++i) {
            if (requested(opcode))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

} // namespace

TEST_F(ConnectionCycleTest, ConnectsFindsTheVolumeAndAnnouncesTheHangUp) {
    startRecorder();
    connect();
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(host.armedMs, -1); // one-shot
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
    EXPECT_THAT(host.pagesShown, IsEmpty()); // status word 0
    EXPECT_THAT(host.pinTextsShown, IsEmpty());
    EXPECT_GT(device->memoryState().capacity, 0u);

    cycle->memoryTimer();
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED, STORAGE_ATTACHED));
    cycle->memoryTimer(); // the volume is not announced twice
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED, STORAGE_ATTACHED));

    // Unplugging: the device change re-arms timer 1 for the keep-alive, which fails.
    recorder->stop();
    cycle->deviceChanged();
    EXPECT_EQ(host.armedMs, ConnectionCycle::REARM_WHILE_OPEN_MS);
    cycle->probeTimer();
    EXPECT_THAT(host.events,
                ElementsAre(DEVICE_CONNECTED, STORAGE_ATTACHED, STORAGE_LOST, DEVICE_DISCONNECTED));
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->hasDrive());

    // Timer 2 stays quiet while the link is closed; the next device change waits 2000 ms.
    cycle->memoryTimer();
    EXPECT_EQ(host.events.size(), 4u);
    cycle->deviceChanged();
    EXPECT_EQ(host.armedMs, ConnectionCycle::REARM_WHILE_CLOSED_MS);
}

TEST_F(ConnectionCycleTest, AFailedMemoryReadDisconnectsWithANotice) {
    startRecorder();
    connect();
    cycle->memoryTimer();
    ASSERT_TRUE(device->hasDrive());
    recorder->clearRequests();
    recorder->addFault(sim::Fault::parse("silent:0x67"));
    cycle->memoryTimer();
    EXPECT_THAT(host.events,
                ElementsAre(DEVICE_CONNECTED, STORAGE_ATTACHED, STORAGE_LOST, DEVICE_DISCONNECTED));
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(eventuallyRequested(0x68));
}

TEST_F(ConnectionCycleTest, AKeepAliveFailureWithoutAVolumeOnlyDisconnects) {
    startRecorder();
    connect();
    recorder->addFault(sim::Fault::parse("silent:0x0A"));
    cycle->probeTimer();
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED, DEVICE_DISCONNECTED));
    EXPECT_FALSE(device->isOpen());
}

TEST_F(ConnectionCycleTest, ALockedRecorderAsksForThePinUntilItIsRightOrCancelled) {
    options.pin = 0x1234;
    startRecorder();
    int answers = 0;
    host.answerPin = [&answers](std::string& text) {
        text = ++answers == 1 ? "99" : "1234";
        return true;
    };
    connect();
    // The dialog came back with what was typed before.
    EXPECT_THAT(host.pinTextsShown, ElementsAre("", "99"));
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(LinkBusyCount, 0);
}

TEST_F(ConnectionCycleTest, CancellingThePinLeavesTheLinkClosedUntilTheNextDeviceChange) {
    options.pin = 0x1234;
    startRecorder();
    int busyWhileAsked = -1;
    host.answerPin = [&busyWhileAsked](std::string&) {
        busyWhileAsked = LinkBusyCount;
        return false;
    };
    connect();
    EXPECT_EQ(busyWhileAsked, 1); // the timers skip their turns while the dialog is open
    EXPECT_EQ(LinkBusyCount, 0);
    EXPECT_FALSE(device->isOpen());
    EXPECT_THAT(host.events, IsEmpty());
    EXPECT_EQ(host.armedMs, -1); // nothing probes again on its own
    cycle->deviceChanged();
    EXPECT_EQ(host.armedMs, ConnectionCycle::REARM_WHILE_CLOSED_MS);
}

TEST_F(ConnectionCycleTest, ARecorderWithAStatusWordBringsTheOverviewForward) {
    options.statusWord = 0x8000;
    startRecorder();
    connect();
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
    EXPECT_THAT(host.pagesShown, ElementsAre(OVERVIEW_PAGE));
}

TEST_F(ConnectionCycleTest, AProbeThatFindsNothingIsNotRepeatedOnItsOwn) {
    makeCycle(); // no recorder yet
    cycle->start();
    cycle->probeTimer();
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(host.armedMs, -1);
    EXPECT_THAT(host.events, IsEmpty());

    startRecorder();
    cycle->deviceChanged();
    EXPECT_EQ(host.armedMs, ConnectionCycle::REARM_WHILE_CLOSED_MS);
    cycle->probeTimer();
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
}

TEST_F(ConnectionCycleTest, AStreamOfDeviceChangesCannotPutTheProbeOffForEver) {
    using std::chrono::milliseconds;
    ConnectionCycle::Clock::time_point now{};
    const auto start = now;
    device = std::make_unique<Device>(config());
    cycle = std::make_unique<ConnectionCycle>(*device, host, [&now] { return now; });
    cycle->start();
    cycle->probeTimer(); // no recorder yet
    startRecorder();

    // A change every half second for 4.5 s, on a clock moved by hand in 50 ms steps; timer 1 fires
    // when its time has come.
    std::vector<int> firedAt;
    std::optional<ConnectionCycle::Clock::time_point> due;
    const auto noteTimer = [&] {
        due.reset();
        if (host.armedMs >= 0)
            due = now + milliseconds(host.armedMs);
    };
    for (int ms = 0; ms <= 8000; ms += 50) {
        now = start + milliseconds(ms);
        if (ms % 500 == 0 && ms <= 4500) {
            cycle->deviceChanged();
            noteTimer();
            ASSERT_LE(*due, start + milliseconds(ConnectionCycle::PROBE_DELAY_LIMIT_MS)) << "at " << ms;
        }
        if (due && now >= *due) {
            firedAt.push_back(ms);
            cycle->probeTimer();
            noteTimer();
        }
    }
    // The probe at the limit finds the recorder; the last change still gets its 2 s, as a keep-alive.
    EXPECT_THAT(firedAt, ElementsAre(ConnectionCycle::PROBE_DELAY_LIMIT_MS,
                                     4500 + ConnectionCycle::REARM_WHILE_CLOSED_MS));
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
    EXPECT_TRUE(requested(0x0A));
}

TEST_F(ConnectionCycleTest, TimersDoNothingWhileTheLinkIsBusy) {
    startRecorder();
    connect();
    recorder->clearRequests();
    {
        const LinkBusyScope busy;
        cycle->deviceChanged();
        cycle->probeTimer();
        EXPECT_EQ(host.armedMs, ConnectionCycle::REARM_WHILE_OPEN_MS); // stays armed
        cycle->memoryTimer();
        cycle->timeChanged();
        EXPECT_TRUE(recorder->requests().empty());
    }
    cycle->probeTimer(); // the first tick afterwards does its work
    EXPECT_EQ(host.armedMs, -1);
    EXPECT_TRUE(requested(0x0A));
    EXPECT_THAT(host.events, ElementsAre(DEVICE_CONNECTED));
}

TEST_F(ConnectionCycleTest, StatusPanelReadsTheBatteryAndBlinksWhileCharging) {
    startRecorder();
    connect();
    StatusPanelModel panel(*device);

    recorder->setBattery(24448, false);
    auto readings = panel.read();
    ASSERT_TRUE(readings.memory);
    ASSERT_TRUE(readings.battery);
    EXPECT_EQ(readings.battery->percent, 95);
    EXPECT_EQ(readings.battery->colour, GaugeColour::Green);
    EXPECT_FALSE(panel.blink()); // not charging: the icon stays off

    recorder->setBattery(24576, false);
    EXPECT_EQ(panel.read().battery->percent, 100);

    recorder->setBattery(24576, true);
    readings = panel.read();
    EXPECT_EQ(readings.battery->percent, 96);
    EXPECT_EQ(readings.battery->colour, GaugeColour::Green);
    EXPECT_EQ(panel.blink(), std::optional<bool>(true));
    EXPECT_EQ(panel.blink(), std::optional<bool>(false));
    EXPECT_EQ(panel.blink(), std::optional<bool>(true));

    // Charging stops while the icon is on: it goes off once, then stays off.
    recorder->setBattery(25000, false);
    panel.read();
    EXPECT_EQ(panel.blink(), std::optional<bool>(false));
    EXPECT_FALSE(panel.blink());

    // A busy link or a failing read leave the battery gauge as it was.
    {
        const LinkBusyScope busy;
        recorder->clearRequests();
        EXPECT_FALSE(panel.read().battery);
        EXPECT_FALSE(requested(0x4D));
    }
    recorder->addFault(sim::Fault::parse("silent:0x4D"));
    EXPECT_FALSE(panel.read().battery);
}
