// The maintenance bodies over a scripted link: image uploads block by block, the fast-format thread,
// and the flows around them.
#include "BusyWatcherSpy.h"
#include "device/Format.h"
#include "device/PacketBlock.h"
#include "device/Upload.h"

#include "app/Errors.h"
#include "app/Messages.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace korvel;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// A recorder's side of the link as a script: each entry answers one or more reads in turn; an empty
// entry is one read that times out. A purge does not touch the script.
struct Script {
    // Read from the front by ScriptedPort::read. A std::nullopt entry is exactly one read that
    // returns nothing, and once the deque is empty every later read returns nothing too.
    std::deque<std::optional<Bytes>> replies;
    // Every byte the device writes, joined across writes; requests() splits it back into frames.
    Bytes written;

    // Builds a reply frame: 0x55, the opcode with its high bit set, the data length as two
    // little-endian bytes, two zero bytes, then the data. For 300 data bytes the length bytes are
    // 0x2C, 0x01. The whole frame is queued as one entry, however many reads it takes.
    void reply(uint8_t opcode, const Bytes& data = {}) {
        const auto n = static_cast<uint32_t>(data.size());
        Bytes frame = {0x55,
                       static_cast<uint8_t>(opcode | 0x80),
                       static_cast<uint8_t>(n),
                       static_cast<uint8_t>(n >> 8),
                       0,
                       0};
        frame.insert(frame.end(), data.begin(), data.end());
        replies.emplace_back(frame);
    }
    // A status reply has opcode 0x0A and two data bytes, the value then zero. The tests use 0 for
    // ready, 1 for busy and 0xFF for a failure.
    void status(uint8_t value) { reply(0x0A, {value, 0}); }
    void silence() { replies.emplace_back(std::nullopt); }
};

class ScriptedPort final : public SerialPort {
public:
    explicit ScriptedPort(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    // Takes every write whole, so the device never sees a short write.
    Transfer write(const uint8_t* data, size_t size) override {
        script_->written.insert(script_->written.end(), data, data + size);
        return {false, size};
    }
    // Returns at most size bytes of the front entry and keeps the rest for the next read. An
    // 8-byte frame read 6 bytes at a time gives 6, then 2, and only then is the entry popped.
    Transfer read(uint8_t* data, size_t size) override {
        auto& replies = script_->replies;
        if (replies.empty())
            return {false, 0};
        if (!replies.front()) {
            replies.pop_front();
            return {false, 0};
        }
        Bytes& front = *replies.front();
        const size_t n = std::min(size, front.size());
        std::copy_n(front.begin(), n, data);
        front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(n));
        if (front.empty())
            replies.pop_front();
        return {false, n};
    }
    // Purge and timeouts do nothing, so the script alone decides what each read returns.
    void purge() override {}
    void setTimeouts(const PortTimeouts&) override {}

private:
    std::shared_ptr<Script> script_;
};

// One request as the PC wrote it.
struct Sent {
    uint8_t opcode;
    Bytes payload;
};

// Splits the written bytes into frames. Each frame has a 6-byte header: byte 1 is the opcode and
// bytes 2 to 5 a little-endian 32-bit length. A trailing piece shorter than a header is dropped,
// and a payload that claims more bytes than remain is cut at the end of the buffer.
std::vector<Sent> requests(const Bytes& w) {
    std::vector<Sent> out;
    for (size_t i = 0; i + 6 <= w.size();) {
        // The top byte is widened to size_t before its 24-bit shift, so the shift is not done in
        // int.
        const size_t length = w[i + 2] | w[i + 3] << 8 | w[i + 4] << 16 | static_cast<size_t>(w[i + 5]) << 24;
        out.push_back(
            {w[i + 1], Bytes(w.begin() + static_cast<std::ptrdiff_t>(i + 6),
                             w.begin() + static_cast<std::ptrdiff_t>(std::min(w.size(), i + 6 + length)))});
        // Advances by the declared length, not by the copied one, so a truncated last frame ends
        // the loop.
        i += 6 + length;
    }
    return out;
}

// The blocks of an upload: (sequence, count) of every 0x0C request.
std::vector<std::pair<int, int>> blocks(const Bytes& written, uint8_t opcode = OP_FIRMWARE_BLOCK) {
    std::vector<std::pair<int, int>> out;
    for (const Sent& s : requests(written))
        if (s.opcode == opcode) {
            // Every block request carries 260 payload bytes, the short last block and the end
            // marker included: a little-endian sequence, a little-endian count, then 256 data
            // bytes.
            EXPECT_EQ(s.payload.size(), 260u);
            // A 300-byte image gives (0,256), then (1,44), then the end marker (0xFFFF,0xFFFF).
            out.emplace_back(s.payload[0] | s.payload[1] << 8, s.payload[2] | s.payload[3] << 8);
        }
    return out;
}

struct Link {
    // Shared with the port so a test can queue replies and inspect writes after the device owns
    // the port; it is declared before device, so it exists when the constructor attaches the port.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    Device device;
    explicit Link(DeviceConfig config = {}) : device(std::move(config)) {
        device.attachPort(std::make_unique<ScriptedPort>(script));
    }
    // A recorder that takes blocks: each gets its empty reply and one ready status.
    void acceptBlocks(int count, uint8_t opcode = OP_FIRMWARE_BLOCK) {
        // Each block, the end marker included, uses two script entries: the empty block reply and
        // the answer to its status poll.
        for (int i = 0; i < count; ++i) {
            script->reply(opcode);
            script->status(0);
        }
    }
};

// A job frame that answers every report with OK and keeps the texts.
struct AnsweringHost final : JobHost {
    std::vector<std::string> reports;
    bool done = false;
    // Answers at once, so the job never waits on a report, and keeps the text for the test to
    // compare.
    void post(std::shared_ptr<MessageRequest> request) override {
        reports.push_back(request->text());
        request->answer(ANSWER_OK);
    }
    void finished() override { done = true; }
};

// The user's side of the flows: answers questions from a list and records everything.
struct FlowHost final : MaintenanceHost {
    std::deque<int> answers;
    std::vector<std::string> shown; // questions and messages, in order
    std::vector<DeviceEvent> events;
    std::vector<std::string> reports; // what the job frames reported
    bool waited = false;
    test::BusyWatcherSpy watcher; // the wait dialog's busy line

    int ask(int, const std::string& text) override {
        shown.push_back(text);
        // When the scripted answers run out, each further question is answered OK.
        if (answers.empty())
            return ANSWER_OK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Runs the job on its own thread but joins it at once, so the call returns only after the job
    // has ended. The reports are copied from the local frame before the frame goes out of scope.
    int runJob(Job& job) override {
        AnsweringHost frame;
        job.setHost(&frame);
        std::thread worker([&job] { job.run(); });
        worker.join();
        reports = frame.reports;
        return job.result();
    }
    // Records that a wait was shown, then runs the body with the spy watcher on a worker thread
    // that is joined before returning.
    void runWaiting(const char*, const std::function<void(BusyWaitWatcher&)>& body) override {
        waited = true;
        std::thread worker([&] { body(watcher); });
        worker.join();
    }
    void postDeviceEvent(DeviceEvent event) override { events.push_back(event); }
};

class UploadTest : public ::testing::Test {
protected:
    fs::path image;
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one image
        // file.
        image = fs::temp_directory_path() / ("korvel-image-" + std::to_string(::getpid()));
    }
    // Also runs when no image was written; std::filesystem::remove returns false for a path that
    // does not exist.
    void TearDown() override { fs::remove(image); }

    Bytes writeImage(size_t size) {
        Bytes bytes(size);
        // A pattern rather than zeros, so blocks that are misordered or shifted change the
        // received bytes. Byte 40 is 40*7+3 = 283, stored as 27.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        std::ofstream(image, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        return bytes;
    }

    // Runs an upload job to its end; returns the reports of its frame.
    std::vector<std::string> upload(UploadJob& job) {
        // Unlike FlowHost::runJob, the job runs on the calling thread, and finished() must have
        // been called by the time run() returns.
        AnsweringHost frame;
        job.setHost(&frame);
        job.run();
        EXPECT_TRUE(frame.done);
        return frame.reports;
    }
};

} // namespace

TEST_F(UploadTest, ImagesGoOutIn256ByteBlocksThenTheEndMarker) {
    // Each expected list includes the end marker, so its size is also the number of acceptances to
    // script.
    const struct {
        size_t size;
        std::vector<std::pair<int, int>> blocks;
    } cases[] = {
        {512, {{0, 256}, {1, 256}, {0xFFFF, 0xFFFF}}},
        {300, {{0, 256}, {1, 44}, {0xFFFF, 0xFFFF}}},
        {0, {{0xFFFF, 0xFFFF}}},
        {1, {{0, 1}, {0xFFFF, 0xFFFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes bytes = writeImage(c.size);
        Link link;
        link.acceptBlocks(static_cast<int>(c.blocks.size()));
        UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
        EXPECT_TRUE(upload(job).empty());
        EXPECT_EQ(job.result(), JOB_COMPLETE);
        EXPECT_EQ(blocks(link.script->written), c.blocks);
        EXPECT_EQ(job.total.load(), c.size);
        EXPECT_EQ(job.sent.load(), c.size);
        // An empty image expects 0 percent, and a non-empty one expects 100.
        EXPECT_EQ(job.progressPercent(), c.size == 0 ? 0 : 100);

        // Every block is followed by a status poll; the image bytes arrive in order.
        Bytes received;
        const auto sent = requests(link.script->written);
        // Requests alternate between a block and a status poll, so they are read in pairs. The end
        // marker's count of 0xFFFF marks it as carrying no image bytes.
        for (size_t i = 0; i < sent.size(); i += 2) {
            EXPECT_EQ(sent[i].opcode, OP_FIRMWARE_BLOCK);
            EXPECT_EQ(sent[i + 1].opcode, 0x0A);
            const int count = sent[i].payload[2] | sent[i].payload[3] << 8;
            if (count != 0xFFFF)
                received.insert(received.end(), sent[i].payload.begin() + 4,
                                sent[i].payload.begin() + 4 + count);
        }
        EXPECT_EQ(received, bytes);
    }
}

TEST_F(UploadTest, AnUploadWaitsOutABusyRecorderEvenWhenAskedToStop) {
    // An upload cannot be cancelled: stopping between blocks would leave half an image behind.
    writeImage(10);
    Link link;
    // Two blocks, the 10 data bytes and then the end marker. Each is answered busy and then ready,
    // so the job polls twice per block.
    for (int block = 0; block < 2; ++block) {
        link.script->reply(OP_FIRMWARE_BLOCK);
        link.script->status(1);
        link.script->status(0);
    }
    UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
    // Cancelling before run still lets every block and the end marker go out.
    job.cancel();
    EXPECT_TRUE(upload(job).empty());
    EXPECT_EQ(job.result(), JOB_COMPLETE);
    EXPECT_EQ(blocks(link.script->written), (std::vector<std::pair<int, int>>{{0, 10}, {0xFFFF, 0xFFFF}}));
}

TEST_F(UploadTest, AReplyWithDataStopsTheUploadWithoutAnEndMarker) {
    writeImage(600);
    Link link;
    link.acceptBlocks(1);
    // acceptBlocks scripts an empty reply; a reply that carries data is treated as an error.
    link.script->reply(OP_FIRMWARE_BLOCK, {0}); // block 1 answered with one data byte
    UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
    EXPECT_THAT(upload(job), ElementsAre("Device I/O error"));
    EXPECT_EQ(job.result(), JOB_NOT_COMPLETE);
    // A 600-byte image needs blocks of 256, 256 and 88 bytes. The upload stops after block 1, and
    // no end marker follows.
    EXPECT_EQ(blocks(link.script->written), (std::vector<std::pair<int, int>>{{0, 256}, {1, 256}}));
}

TEST_F(UploadTest, AFailedBlockIsTheLastOneSent) {
    writeImage(600);
    Link link;
    link.acceptBlocks(1);
    link.script->reply(OP_FIRMWARE_BLOCK);
    // Block 1 is answered busy and then failed, so block 2 and the end marker are never sent.
    link.script->status(1);
    link.script->status(0xFF); // the recorder could not take block 1
    UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
    EXPECT_THAT(upload(job), ElementsAre("Device I/O error"));
    const auto sent = blocks(link.script->written);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().first, 1);
}

TEST_F(UploadTest, AnImageTooLargeForTheSequenceNumbersIsRefusedBeforeAnythingIsSent) {
    writeImage(0);
    // resize_file makes the file one byte over the limit without writing its contents; the size
    // alone is enough to refuse it.
    fs::resize_file(image, PacketBlock::MAX_IMAGE_SIZE + 1);
    Link link;
    UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
    // 16776960 is 65535 blocks of 256 bytes, which covers sequence numbers 0 to 0xFFFE.
    EXPECT_THAT(upload(job), ElementsAre("The image " + image.string() +
                                         " is too large: the recorder takes at most 16776960 bytes"));
    EXPECT_TRUE(link.script->written.empty());
    EXPECT_EQ(job.result(), JOB_NOT_COMPLETE);
}

TEST_F(UploadTest, TheLargestImageUsesEverySequenceNumberBelowTheEndMarker) {
    writeImage(0);
    fs::resize_file(image, PacketBlock::MAX_IMAGE_SIZE);
    Link link;
    link.acceptBlocks(PacketBlock::MAX_BLOCKS + 1);
    UploadJob job(link.device, OP_FIRMWARE_BLOCK, image.string());
    EXPECT_TRUE(upload(job).empty());
    const auto sent = blocks(link.script->written);
    ASSERT_EQ(sent.size(), PacketBlock::MAX_BLOCKS + 1u);
    // The last data block has sequence 0xFFFE and is still full, so 0xFFFF is left only for the
    // end marker.
    EXPECT_EQ(sent[sent.size() - 2], std::make_pair(0xFFFE, 256));
    EXPECT_EQ(sent.back(), std::make_pair(0xFFFF, 0xFFFF));
}

TEST_F(UploadTest, AMissingImageIsAFileErrorAndNothingIsSent) {
    Link link;
    // Uses the manager opcode; the open fails before any request is written.
    UploadJob job(link.device, OP_MANAGER_BLOCK, (image.string() + ".none"));
    const auto reports = upload(job);
    ASSERT_EQ(reports.size(), 1u);
    // Only the start of the message is matched, so any text after the error code is not pinned.
    EXPECT_THAT(reports[0], ::testing::StartsWith("Error at open (create) file " + image.string() +
                                                  ".none\nError code 2"));
    EXPECT_TRUE(link.script->written.empty());
}

TEST_F(UploadTest, ManagerUploadWaitsForTheVolumeAndTurnsTheBarToAMarquee) {
    writeImage(10);
    Link link;
    link.acceptBlocks(2, OP_MANAGER_BLOCK);
    UploadJob job(link.device, OP_MANAGER_BLOCK, image.string());
    // Three looks one millisecond apart: the test expects at least 3 ms to pass while the job
    // waits for a volume that does not come back here.
    job.volumeLooks = 3;
    job.volumeLookInterval = std::chrono::milliseconds(1);
    // waitingForRecorder is off before the upload and on after it.
    EXPECT_FALSE(job.waitingForRecorder());
    EXPECT_STREQ(job.title(), "Write Manager");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(upload(job).empty());
    EXPECT_EQ(job.result(), JOB_COMPLETE) << "the volume not coming back does not undo the upload";
    EXPECT_TRUE(job.waitingForRecorder());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
    EXPECT_EQ(blocks(link.script->written, OP_MANAGER_BLOCK),
              (std::vector<std::pair<int, int>>{{0, 10}, {0xFFFF, 0xFFFF}}));
}

TEST(FastFormatTest, PollsUntilReadyAndForgivesASilentPoll) {
    Link link;
    // The script answers the request, then gives busy, a silent poll, an unknown status 7 and
    // ready. That makes five requests: the format request and four polls, since the silent poll
    // was still sent.
    link.script->reply(OP_FORMAT);
    link.script->status(1);
    link.script->silence();
    link.script->status(7); // neither ready nor failed: poll again
    link.script->status(0);
    FastFormat format(link.device);
    format.pollInterval = std::chrono::milliseconds(1);
    format.run();
    EXPECT_TRUE(format.succeeded());
    const auto sent = requests(link.script->written);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].opcode, OP_FORMAT);
    // The fast format request carries the single byte 0.
    EXPECT_EQ(sent[0].payload, Bytes{0});
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].opcode, 0x0A);
}

TEST(FastFormatTest, EndsWithoutSuccessOnFailureOrSilence) {
    {
        Link failed;
        failed.script->reply(OP_FORMAT);
        failed.script->status(0xFF);
        FastFormat format(failed.device);
        format.pollInterval = std::chrono::milliseconds(1);
        format.run();
        EXPECT_FALSE(format.succeeded());
    }
    {
        // With no reply to the request itself, no poll is sent at all.
        Link refused; // the request itself gets no answer
        FastFormat format(refused.device);
        format.pollInterval = std::chrono::milliseconds(1);
        format.run();
        EXPECT_FALSE(format.succeeded());
        EXPECT_EQ(requests(refused.script->written).size(), 1u);
    }
    {
        Link gone; // the recorder never answers a poll again
        gone.script->reply(OP_FORMAT);
        FastFormat format(gone.device);
        format.pollInterval = std::chrono::milliseconds(1);
        // After five silent polls the format stops, so there are six writes: the request and five
        // polls.
        format.maxSilentPolls = 5;
        format.run();
        EXPECT_FALSE(format.succeeded());
        EXPECT_EQ(requests(gone.script->written).size(), 6u);
    }
}

TEST(FastFormatTest, TellsOfALongBusyWaitAndStopsWhenTheWatcherDoes) {
    const auto busyThenReady = [](Link& link) {
        link.script->reply(OP_FORMAT);
        for (int i = 0; i < 3; ++i)
            link.script->status(1);
        link.script->status(0);
    };
    DeviceConfig config;
    // Polls come every 10 ms and three busy answers pass the 15 ms notice threshold; the spy
    // records true, then false.
    config.busyNoticeMs = 15;
    {
        Link link(config);
        busyThenReady(link);
        FastFormat format(link.device);
        format.pollInterval = std::chrono::milliseconds(10);
        test::BusyWatcherSpy watcher;
        format.run(&watcher);
        EXPECT_TRUE(format.succeeded());
        EXPECT_EQ(watcher.told, (std::vector<bool>{true, false}));
    }
    {
        Link link(config);
        busyThenReady(link);
        FastFormat format(link.device);
        format.pollInterval = std::chrono::milliseconds(10);
        test::BusyWatcherSpy watcher;
        // The spy stops the wait at its second check, after the request and one poll, and the
        // format then counts as failed.
        watcher.cancelAtCheck = 2;
        format.run(&watcher);
        EXPECT_FALSE(format.succeeded());
        EXPECT_EQ(requests(link.script->written).size(), 2u); // the request and one poll
    }
}

TEST_F(UploadTest, FirmwareFlowClosesTheLinkAfterASuccessOnly) {
    writeImage(300);
    {
        Link link;
        // 300 bytes take block 0, block 1 and the end marker.
        link.acceptBlocks(3);
        FlowHost host;
        EXPECT_TRUE(UpdateFirmware(link.device, host, image.string()));
        EXPECT_FALSE(link.device.isOpen());
        EXPECT_THAT(host.events, ElementsAre(DEVICE_DISCONNECTED));
        EXPECT_THAT(host.shown, ElementsAre(FIRMWARE_UPDATED));
        // The link's busy counter is back at zero once the flow returns.
        EXPECT_EQ(LinkBusyCount, 0);
    }
    {
        Link link;
        // Only block 0 is answered; the reply to block 1 times out because the script is empty by
        // then.
        link.acceptBlocks(1); // block 1 gets no answer
        FlowHost host;
        EXPECT_FALSE(UpdateFirmware(link.device, host, image.string()));
        // A failed upload leaves the link open, posts no event and shows no message; the user sees
        // the failure only through the job frame's report.
        EXPECT_TRUE(link.device.isOpen());
        EXPECT_TRUE(host.events.empty());
        EXPECT_TRUE(host.shown.empty());
        EXPECT_THAT(host.reports, ElementsAre("Device I/O error"));
    }
}

TEST_F(UploadTest, ManagerFlowAsksFirstAndKeepsTheLink) {
    writeImage(20);
    // A refusal ends the flow after its one question, before anything is written.
    for (const int answer : {ANSWER_NO, ANSWER_CANCEL}) {
        Link link;
        FlowHost host;
        host.answers = {answer};
        EXPECT_FALSE(WriteManager(link.device, host, image.string()));
        EXPECT_TRUE(link.script->written.empty());
        EXPECT_THAT(host.shown, ElementsAre(WRITE_MANAGER_QUESTION));
    }
    {
        Link link;
        FlowHost host;
        host.answers = {ANSWER_YES};
        // Even after a yes, a missing image path ends the flow without a request.
        EXPECT_FALSE(WriteManager(link.device, host, std::nullopt));
        EXPECT_TRUE(link.script->written.empty());
    }
}

TEST(FormatFlow, FullFormatAsksThenClosesTheLinkWhateverTheRequestMet) {
    for (const int answer : {ANSWER_NO, ANSWER_CANCEL}) {
        Link link;
        FlowHost host;
        host.answers = {answer};
        EXPECT_FALSE(FormatMemory(link.device, host, false));
        EXPECT_TRUE(link.script->written.empty());
        EXPECT_TRUE(link.device.isOpen());
    }
    // Nothing is queued, so the reply to the format request times out, yet the flow still returns
    // true and closes the link.
    Link link; // the request gets no answer: not reported
    FlowHost host;
    host.answers = {ANSWER_YES};
    EXPECT_TRUE(FormatMemory(link.device, host, false));
    EXPECT_THAT(host.shown, ElementsAre(FULL_FORMAT_QUESTION));
    ASSERT_EQ(requests(link.script->written).size(), 1u);
    // The full format request carries the single byte 1, where the fast one carries 0.
    EXPECT_EQ(requests(link.script->written)[0].payload, Bytes{1});
    EXPECT_FALSE(link.device.isOpen());
    EXPECT_THAT(host.events, ElementsAre(DEVICE_DISCONNECTED));
}

TEST(FormatFlow, FastFormatReportsAndAnnouncesTheVolumeAgain) {
    Link link;
    link.script->reply(OP_FORMAT);
    // The format request is answered, and then the poll reports failure.
    link.script->status(0xFF);
    FlowHost host;
    EXPECT_FALSE(FormatMemory(link.device, host, true));
    EXPECT_TRUE(host.waited);
    // The failure appears as a message rather than a job report. The volume is announced lost and
    // then attached again, and the link stays open.
    EXPECT_THAT(host.shown, ElementsAre(DEVICE_IO_ERROR));
    EXPECT_THAT(host.events, ElementsAre(STORAGE_LOST, STORAGE_ATTACHED));
    EXPECT_TRUE(link.device.isOpen());
}

TEST(FormatFlow, ALinkClosedBeforeStartIsADeviceErrorWithoutEvents) {
    for (const bool fast : {true, false}) {
        Link link;
        // The link is closed before the flow starts, so neither kind of format asks its question
        // or shows a wait; only the device error is shown.
        link.device.Close();
        FlowHost host;
        host.answers = {ANSWER_YES};
        EXPECT_FALSE(FormatMemory(link.device, host, fast));
        EXPECT_THAT(host.shown, ElementsAre(DEVICE_IO_ERROR));
        EXPECT_FALSE(host.waited);
        EXPECT_TRUE(host.events.empty());
    }
}
