// The time service against a real HTTPS server on loopback, and its completion on a recorder with
// the time service.
#include "RecorderFixture.h"
#include "ToolProcess.h"
#include "test_time_service_server.h"

#include "../unit/test_clock_zone.h"
#include "app/Bytes.h"
#include "device/DeviceClock.h"
#include "device/TimeSync.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace korvel;
using korvel::test::HttpsTestServer;
using korvel::test::TimeZoneScope;

namespace {

constexpr auto WAIT_LIMIT = std::chrono::seconds(20);

const test::TestCertificates& certificates() {
    static const test::TestCertificates made = test::makeTestCertificates();
    return made;
}

class TimeServiceTest : public test::RecorderFixture {
protected:
    std::string caFile;

    void SetUp() override {
        RecorderFixture::SetUp();
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1); // loopback never goes through a proxy
        caFile = (folder / "ca.pem").string();
        std::ofstream(caFile) << certificates().caPem;
    }
    void TearDown() override {
        ::unsetenv("NO_PROXY");
        RecorderFixture::TearDown();
    }

    TimeServiceConfig config(const HttpsTestServer& server, std::string ca) const {
        TimeServiceConfig c;
        c.serverUrl = server.url() + "/";
        c.caFile = std::move(ca);
        return c;
    }

    static void waitForWorker(TimeService& service) {
        const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
        while (!service.Poll() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(service.Poll()) << "the request did not end";
    }

    // The page's flow: the request starts, the one-second tick completes it.
    static bool runSync(TimeSync& sync, Device& device, const std::function<void()>& afterClockSet) {
        sync.adjust(device);
        EXPECT_EQ(sync.pendingMessage(), SYNC_IN_PROGRESS);
        const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
        while (!sync.poll(device, afterClockSet)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
};

} // namespace

TEST_F(TimeServiceTest, AsksWithTheSerialTheClockAndTheCredentials) {
    HttpsTestServer server(certificates(), {200, "5 1402000000 1"});
    TimeService service(config(server, caFile));
    ASSERT_TRUE(service.Start(417, 1401996400));
    EXPECT_FALSE(service.Start(417, 1)); // one request at a time
    waitForWorker(service);
    EXPECT_TRUE(service.answered());
    EXPECT_TRUE(service.apply());
    EXPECT_EQ(service.firstNumber(), 5u);
    EXPECT_EQ(service.secondNumber(), 1402000000u);
    service.Close();
    EXPECT_FALSE(service.busy());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET /timeset/?id=417&dtime=1401996400 HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Korvel Manager\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nAuthorization: Basic NDgyMTM3MDU6NjM5MjgwNDE=\r\n"), std::string::npos)
        << requests[0];
}

TEST_F(TimeServiceTest, AnswersThatDoNotCount) {
    struct Case {
        const char* what;
        HttpsTestServer::Behaviour behaviour;
        bool answered;
        bool apply;
    };
    const Case cases[] = {
        {"nothing to do", {200, "5 1402000000 0"}, true, false},
        {"no numbers", {200, "Service temporarily unavailable"}, false, false},
        {"a third number of 2", {200, "5 1402000000 2"}, false, false},
        {"only two numbers", {200, "5 1402000000"}, false, false},
        {"wrong credentials", {200, "5 1402000000 1", "48213705", "other"}, false, false},
        {"an error status with numbers in its page", {503, "503 1402000000 1"}, false, false},
        // Only the first 499 bytes count: the numbers must lie within them.
        {"a long answer", {200, "7 1402000000 1" + std::string(5000, ' ') + "9"}, true, true},
        {"numbers beyond the read", {200, std::string(499, ' ') + "5 1402000000 1"}, false, false},
    };
    for (const Case& c : cases) {
        HttpsTestServer server(certificates(), c.behaviour);
        TimeService service(config(server, caFile));
        ASSERT_TRUE(service.Start(417, 0)) << c.what;
        waitForWorker(service);
        EXPECT_EQ(service.answered(), c.answered) << c.what;
        EXPECT_EQ(service.apply(), c.apply) << c.what;
        service.Close();
    }
}

TEST_F(TimeServiceTest, AServerOutsideTheTrustedAuthoritiesIsRefused) {
    HttpsTestServer server(certificates(), {200, "5 1402000000 1"});
    const test::TestCertificates other = test::makeTestCertificates();
    const std::string otherCa = (folder / "other-ca.pem").string();
    std::ofstream(otherCa) << other.caPem;
    for (const std::string& ca : {std::string(), otherCa}) {
        TimeService service(config(server, ca));
        ASSERT_TRUE(service.Start(417, 0));
        waitForWorker(service);
        EXPECT_FALSE(service.answered()) << (ca.empty() ? "system authorities" : "another CA");
        service.Close();
    }
    EXPECT_TRUE(server.requests().empty()); // the request itself never left the PC
    EXPECT_EQ(server.failedHandshakes(), 2);
}

TEST_F(TimeServiceTest, CancelEndsABlockedTransferAtOnce) {
    HttpsTestServer server(certificates(), {200, "", "48213705", "63928041", true});
    TimeServiceConfig c = config(server, caFile);
    c.transferTimeoutSeconds = 600;
    TimeService service(c);
    ASSERT_TRUE(service.Start(417, 0));
    const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (server.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(service.Poll());

    const auto before = std::chrono::steady_clock::now();
    service.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)); // not the 600 s time-out
    EXPECT_FALSE(service.busy());
    EXPECT_FALSE(service.answered());
}

TEST_F(TimeServiceTest, TheRecorderGetsTheCodeAndTheTimeLessTheStandardBias) {
    TimeZoneScope tz("Europe/Berlin");
    options.firmware = "V2.10.00"; // with the time service
    startRecorder();
    auto device = openDevice();
    ASSERT_TRUE(device->capabilities() & CAP_TIME_SERVICE);

    HttpsTestServer server(certificates(), {200, "5 1402000000 1"});
    TimeSync sync(config(server, caFile));
    recorder->clearRequests();
    int refreshed = 0;
    ASSERT_TRUE(runSync(sync, *device, [&] { ++refreshed; }));
    EXPECT_EQ(sync.pendingMessage(), "");
    EXPECT_EQ(refreshed, 1);

    // dtime is the recorder's clock in UTC by the standard bias (UTC+1 for Berlin).
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto seen = recorder->requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].opcode, 0x06);
    EXPECT_EQ(seen[1].opcode, 0x59);
    ASSERT_EQ(seen[1].payload.size(), 8u);
    EXPECT_EQ(getLe32(seen[1].payload.data()), 5u);
    EXPECT_EQ(getLe32(seen[1].payload.data() + 4), 1402000000u + 3600);
    EXPECT_EQ(seen[2].opcode, 0x06); // the clock is read again
    // The label shows the recorder's new reading, without a suffix.
    EXPECT_EQ(sync.label(*device).substr(0, 27), "Device time: 06/05/14 21:26");
}

TEST_F(TimeServiceTest, PendingMessagesOfTheLabel) {
    options.firmware = "V2.10.00";
    startRecorder();
    auto device = openDevice();
    struct Case {
        const char* what;
        HttpsTestServer::Behaviour behaviour;
        const char* pending;
    };
    const Case cases[] = {
        {"nothing to do", {200, "5 1402000000 0"}, ""},
        {"no numbers", {200, "no numbers here"}, SYNC_ERROR},
        {"wrong credentials", {200, "5 1402000000 1", "48213705", "other"}, SYNC_ERROR},
    };
    for (const Case& c : cases) {
        HttpsTestServer server(certificates(), c.behaviour);
        TimeSync sync(config(server, caFile));
        recorder->clearRequests();
        bool refreshed = false;
        ASSERT_TRUE(runSync(sync, *device, [&] { refreshed = true; })) << c.what;
        EXPECT_EQ(sync.pendingMessage(), c.pending) << c.what;
        EXPECT_FALSE(refreshed) << c.what;
        for (const auto& r : recorder->requests())
            EXPECT_NE(r.opcode, 0x59) << c.what; // nothing was sent to the recorder
        EXPECT_EQ(sync.label(*device).find(" (") != std::string::npos, *c.pending != 0) << c.what;
    }

    // A server that cannot be reached at all.
    TimeServiceConfig unreachable;
    unreachable.serverUrl = "https://127.0.0.1:1";
    TimeSync sync(unreachable);
    ASSERT_TRUE(runSync(sync, *device, {}));
    EXPECT_EQ(sync.pendingMessage(), SYNC_ERROR);
    // A link failure while the request starts leaves the label as it was.
    recorder->addFault(sim::Fault::parse("nobit:0x06:once"));
    TimeSync failing(unreachable);
    failing.adjust(*device);
    EXPECT_EQ(failing.pendingMessage(), "");
    EXPECT_FALSE(failing.service().busy());
}

TEST_F(TimeServiceTest, KorvelctlSyncsThroughTheServerNamedInTheEnvironment) {
    TimeZoneScope tz("America/New_York");
    options.firmware = "V2.10.00";
    startRecorder();
    ::setenv("KORVEL_SYSTEM_ROOT", (folder / "empty-system").c_str(), 1);
    const std::vector<std::string> args = {"--port", options.linkPath.string(), "time", "sync-service"};
    {
        HttpsTestServer server(certificates(), {200, "5 1402000000 1"});
        ::setenv("KORVEL_TIME_SERVER", server.url().c_str(), 1);
        ::setenv("KORVEL_TIME_CA", caFile.c_str(), 1);
        const auto synced = test::runTool(KORVELCTL_PATH, args);
        EXPECT_EQ(synced.exitCode, 0) << synced.err;
        // 20:26:40 UTC less the standard bias of New York (five hours).
        EXPECT_EQ(synced.out.substr(0, 27), "Device time: 06/05/14 15:26");
        EXPECT_EQ(server.requests().size(), 1u);
    }
    {
        // Without the private CA the server is not trusted: nothing reaches the recorder.
        HttpsTestServer server(certificates(), {200, "5 1502000000 1"});
        ::setenv("KORVEL_TIME_SERVER", server.url().c_str(), 1);
        ::unsetenv("KORVEL_TIME_CA");
        recorder->clearRequests();
        const auto refused = test::runTool(KORVELCTL_PATH, args);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_NE(refused.err.find("(Synchronization error)"), std::string::npos) << refused.err;
        for (const auto& r : recorder->requests())
            EXPECT_NE(r.opcode, 0x59);
    }
    ::unsetenv("KORVEL_TIME_SERVER");
    ::unsetenv("KORVEL_SYSTEM_ROOT");
}

TEST_F(TimeServiceTest, KorvelctlShowsTheRecordersTimeAndNeedsItsClockToAsk) {
    options.firmware = "V2.10.00";
    startRecorder();
    ::setenv("KORVEL_SYSTEM_ROOT", (folder / "empty-system").c_str(), 1);
    const auto korvelctl = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", options.linkPath.string()});
        return test::runTool(KORVELCTL_PATH, args);
    };
    HttpsTestServer server(certificates(), {200, "5 1402000000 0"}); // nothing to apply
    ::setenv("KORVEL_TIME_SERVER", server.url().c_str(), 1);
    ::setenv("KORVEL_TIME_CA", caFile.c_str(), 1);
    ASSERT_EQ(korvelctl({"time", "set", "2030-01-01 12:00:00"}).exitCode, 0);

    const auto synced = korvelctl({"time", "sync-service"});
    EXPECT_EQ(synced.exitCode, 0) << synced.err;
    // The recorder's clock runs on between the two runs: a loaded machine may see it a second on.
    EXPECT_EQ(synced.out.substr(0, 28), "Device time: 01/01/30 12:00:");
    EXPECT_EQ(server.requests().size(), 1u);

    recorder->addFault(sim::Fault::parse("silent:0x06"));
    const auto unread = korvelctl({"time", "sync-service"});
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(unread.err, "Device I/O error\n");
    EXPECT_EQ(server.requests().size(), 1u);
    ::unsetenv("KORVEL_TIME_SERVER");
    ::unsetenv("KORVEL_TIME_CA");
    ::unsetenv("KORVEL_SYSTEM_ROOT");
}
