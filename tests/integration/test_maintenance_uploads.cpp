// Firmware and Manager uploads and the formats, in the core and through korvelctl, against the
// virtual recorder.
#include "BusyWatcherSpy.h"
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include "device/Format.h"
#include "device/Upload.h"

#include <fstream>
#include <gmock/gmock.h>
#include <thread>

using namespace korvel;
using korvel::test::runTool;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The blocks an upload sent, as the recorder received them: (sequence, count).
std::vector<std::pair<int, int>> uploadBlocks(const std::vector<sim::Request>& requests, uint8_t opcode) {
    std::vector<std::pair<int, int>> blocks;
    for (const auto& r : requests)
        if (r.opcode == opcode && r.payload.size() == 260)
            blocks.emplace_back(r.payload[0] | r.payload[1] << 8, r.payload[2] | r.payload[3] << 8);
    return blocks;
}

std::vector<uint8_t> logCodes(const Bytes& log) {
    std::vector<uint8_t> codes;
    // A 0xFF byte is skipped alone. Any other byte is a code followed by a length, so an entry
    // spans length+2 bytes. For example, code 19 with length 4 moves p ahead by 6. The walk stops
    // once fewer than 6 bytes remain.
    for (size_t p = 0; p + 6 <= log.size();) {
        if (log[p] == 0xFF) {
            ++p;
            continue;
        }
        codes.push_back(log[p]);
        p += log[p + 1] + 2u;
    }
    return codes;
}

// Answers every question with Yes and keeps what the flows show.
struct YesHost final : MaintenanceHost {
    std::vector<std::string> shown;
    std::vector<DeviceEvent> events;
    std::vector<std::string> reports;

    int ask(int, const std::string& text) override {
        shown.push_back(text);
        return ANSWER_YES;
    }
    // Runs the job to completion on a worker thread. Each posted message is answered OK and kept
    // in reports. The host is detached before the local frame goes away.
    int runJob(Job& job) override {
        struct Frame final : JobHost {
            std::vector<std::string>* reports;
            void post(std::shared_ptr<MessageRequest> r) override {
                reports->push_back(r->text());
                r->answer(ANSWER_OK);
            }
            void finished() override {}
        } frame;
        frame.reports = &reports;
        job.setHost(&frame);
        std::thread worker([&job] { job.run(); });
        worker.join();
        job.setHost(nullptr);
        return job.result();
    }
    // Runs the waiting body on its own thread, with the spy watcher recording what it is told.
    void runWaiting(const char*, const std::function<void(BusyWaitWatcher&)>& body) override {
        std::thread worker([&] { body(watcher); });
        worker.join();
    }
    test::BusyWatcherSpy watcher;
    void postDeviceEvent(DeviceEvent event) override { events.push_back(event); }
};

class MaintenanceTest : public test::KorvelctlFixture {
protected:
    // Fills the image with i*13+1 mod 256 so that block contents differ, and returns the bytes for
    // comparison with what the recorder stored.
    Bytes writeImage(const std::string& name, size_t size) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + 1);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        return bytes;
    }
};

} // namespace

TEST_F(MaintenanceTest, FirmwareOfThreeHundredBytesIsTwoBlocksAndTheEndMarker) {
    startRecorder();
    const Bytes image = writeImage("fw.bin", 300);
    const auto result = korvelctl({"firmware", (folder / "fw.bin").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Firmware updated. Now the device will be rebooted to apply updates.\n");
    EXPECT_EQ(uploadBlocks(recorder->requests(), 0x0C),
              (std::vector<std::pair<int, int>>{{0, 256}, {1, 44}, {0xFFFF, 0xFFFF}}));
    EXPECT_EQ(recorder->lastFirmware(), image);
    EXPECT_EQ(logCodes(recorder->eventLog()).back(), 19);
}

TEST_F(MaintenanceTest, TheFirmwareFlowClosesTheLinkAndAnnouncesTheDisconnection) {
    startRecorder();
    writeImage("fw.bin", 512);
    auto device = openDevice();
    YesHost host;
    // The core flow succeeds, closes the link, drops the drive and posts DEVICE_DISCONNECTED once.
    EXPECT_TRUE(UpdateFirmware(*device, host, (folder / "fw.bin").string()));
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->hasDrive());
    EXPECT_THAT(host.events, ElementsAre(DEVICE_DISCONNECTED));
    EXPECT_THAT(host.shown, ElementsAre(FIRMWARE_UPDATED));
    EXPECT_EQ(recorder->lastFirmware().size(), 512u);
}

TEST_F(MaintenanceTest, AFailedBlockStopsTheUploadWithoutAnEndMarker) {
    startRecorder();
    // The recorder fails block 1 of the three that 700 bytes need, so only two blocks go out and
    // no end marker follows.
    recorder->addFault(sim::Fault::parse("block:1"));
    writeImage("fw.bin", 700);
    const auto result = korvelctl({"firmware", (folder / "fw.bin").string()});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.err, "Device I/O error\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(uploadBlocks(recorder->requests(), 0x0C),
              (std::vector<std::pair<int, int>>{{0, 256}, {1, 256}}));
    EXPECT_TRUE(recorder->lastFirmware().empty());

    // In the core, the link stays open after the failure.
    recorder->clearFaults();
    auto device = openDevice();
    // Block 0 fails once. The core reports it through the job's message and posts no event,
    // because the link stays open.
    recorder->addFault(sim::Fault::parse("block:0:once"));
    YesHost host;
    EXPECT_FALSE(UpdateFirmware(*device, host, (folder / "fw.bin").string()));
    EXPECT_TRUE(device->isOpen());
    EXPECT_THAT(host.reports, ElementsAre("Device I/O error"));
    EXPECT_TRUE(host.events.empty());
}

TEST_F(MaintenanceTest, TheManagerGoesOntoTheRecorderAndItsVolumeComesBack) {
    startRecorder();
    const Bytes image = writeImage("manager", 1000);
    auto device = openDevice();
    // The drive must be found before the upload, since the job waits for the volume to return.
    ASSERT_TRUE(device->FindDrive());
    YesHost host;
    EXPECT_TRUE(WriteManager(*device, host, (folder / "manager").string()));
    EXPECT_THAT(host.shown, ElementsAre(WRITE_MANAGER_QUESTION, MANAGER_WRITTEN));
    EXPECT_TRUE(device->isOpen());
    EXPECT_TRUE(device->hasDrive()) << "the job waits until the volume is back";
    EXPECT_EQ(recorder->lastManager(), image);
    EXPECT_EQ(uploadBlocks(recorder->requests(), 0x51).back(), std::make_pair(0xFFFF, 0xFFFF));
    EXPECT_EQ(logCodes(recorder->eventLog()).back(), 16);
}

TEST_F(MaintenanceTest, WriteManagerAsksAndNoSendsNothing) {
    startRecorder();
    writeImage("manager", 10);
    // Answering n on stdin declines, and no Manager block (0x51) is sent.
    const auto no = korvelctl({"write-manager", (folder / "manager").string()}, "n\n");
    EXPECT_NE(no.exitCode, 0);
    EXPECT_THAT(no.err, HasSubstr("Do you want to write Manager to device?"));
    EXPECT_TRUE(uploadBlocks(recorder->requests(), 0x51).empty());

    const auto yes = korvelctl({"write-manager", "--yes", (folder / "manager").string()});
    ASSERT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(yes.out, "Manager written successfully\n");
    EXPECT_EQ(recorder->lastManager().size(), 10u);
}

TEST_F(MaintenanceTest, WriteManagerWithoutAnImageTakesTheProgramBesideItOrInTheBuildTree) {
    startRecorder();
    struct Layout {
        const char* tools;   // where korvelctl lies
        const char* manager; // where korvel-manager lies; nullptr: nowhere
    };
    // korvelctl is copied into each layout: the Manager beside it, in build/gui next to build/cli,
    // or nowhere, which must fail before any upload.
    for (const Layout& layout : {Layout{"installed/bin", "installed/bin"}, Layout{"build/cli", "build/gui"},
                                 Layout{"alone/bin", nullptr}}) {
        SCOPED_TRACE(layout.tools);
        const fs::path korvelctl = folder / layout.tools / "korvelctl";
        fs::create_directories(korvelctl.parent_path());
        fs::copy_file(KORVELCTL_PATH, korvelctl);
        Bytes image;
        if (layout.manager) {
            fs::create_directories(folder / layout.manager);
            image = writeImage(std::string(layout.manager) + "/korvel-manager", 700);
        }
        recorder->clearRequests();
        const auto result =
            runTool(korvelctl.string(), {"--port", options.linkPath.string(), "--media-root",
                                         options.mediaRoot.string(), "write-manager", "--yes"});
        if (layout.manager) {
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(recorder->lastManager(), image);
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err,
                      "The Manager program (korvel-manager) is neither beside korvelctl nor in the "
                      "build tree: give its path\n");
            EXPECT_TRUE(uploadBlocks(recorder->requests(), 0x51).empty());
        }
        // Removes the copy so each layout runs with its own copy of korvelctl.
        fs::remove(korvelctl);
    }
}

TEST_F(MaintenanceTest, FastFormatEmptiesTheVolumeAndKeepsTheLink) {
    options.demo = true;
    startRecorder();
    ASSERT_FALSE(fs::is_empty(recorder->volumeRoot() / "records"));
    // Declining keeps the demo records on the volume.
    const auto declined = korvelctl({"format", "--fast"}, "n\n");
    EXPECT_NE(declined.exitCode, 0);
    EXPECT_THAT(declined.err,
                HasSubstr("Attention! After formatting all records on the device will be lost!"));
    EXPECT_FALSE(fs::is_empty(recorder->volumeRoot() / "records"));

    const auto result = korvelctl({"format", "--fast", "--yes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Format complete\n");
    EXPECT_TRUE(fs::is_empty(recorder->volumeRoot() / "records"));
}

TEST_F(MaintenanceTest, FastFormatThatTheRecorderFailsIsADeviceError) {
    startRecorder();
    auto device = openDevice();
    // The recorder fails the format. The storage is still reported lost and then attached again.
    recorder->addFault(sim::Fault::parse("status:0xFF"));
    YesHost host;
    EXPECT_FALSE(FormatMemory(*device, host, true));
    EXPECT_THAT(host.shown, ElementsAre("Device I/O error"));
    EXPECT_THAT(host.events, ElementsAre(STORAGE_LOST, STORAGE_ATTACHED));
}

TEST_F(MaintenanceTest, FullFormatTakesTheRecorderAwayUntilItComesBack) {
    // A half-second full format keeps the test short. The link vanishes during the format and
    // returns afterwards.
    options.fullFormatSeconds = 0.5;
    options.demo = true;
    startRecorder();
    const auto result = korvelctl({"format", "--full", "--yes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The recorder drops the line, formats, and comes back.
    auto waitFor = [](auto condition) {
        // Polls up to 100 times at 50 ms, about 5 s, and then reports the final state.
        for (int i = 0; i < 100 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return condition();
    };
    // symlink_status also catches a dangling link, so this waits until the link itself is gone.
    EXPECT_TRUE(waitFor([&] { return !fs::exists(fs::symlink_status(options.linkPath)); }));
    ASSERT_TRUE(waitFor([&] { return fs::exists(options.linkPath); }));
    std::unique_ptr<Device> device = openDevice();
    ASSERT_TRUE(device) << "the recorder comes back after the format";
    EXPECT_TRUE(fs::is_empty(recorder->volumeRoot() / "records"));
    const auto codes = logCodes(recorder->eventLog());
    ASSERT_GE(codes.size(), 2u);
    // The last two log entries are codes 18 and then 25.
    EXPECT_EQ(codes[codes.size() - 2], 18);
    EXPECT_EQ(codes.back(), 25);
}

TEST_F(MaintenanceTest, FullFormatDeclinedSendsNothing) {
    startRecorder();
    // The second question is declined with n or c. Neither answer may send the full-format opcode
    // 0x4B.
    for (const char* answer : {"y\nn\n", "y\nc\n"}) {
        recorder->clearRequests();
        const auto declined = korvelctl({"format", "--full"}, answer);
        EXPECT_NE(declined.exitCode, 0);
        EXPECT_THAT(declined.err, HasSubstr("Device will be disconnected for one minute. Continue?"));
        for (const auto& r : recorder->requests())
            EXPECT_NE(r.opcode, 0x4B);
    }
    auto device = openDevice();
    YesHost host;
    // Through the core with Yes, the full format closes the link and announces the disconnection.
    EXPECT_TRUE(FormatMemory(*device, host, false));
    EXPECT_FALSE(device->isOpen());
    EXPECT_THAT(host.events, ElementsAre(DEVICE_DISCONNECTED));
}
