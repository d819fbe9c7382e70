// Deleting recordings through the virtual recorder over a real pty.
#include "RecorderFixture.h"
#include "app/Errors.h"
#include "app/Messages.h"
#include "recordings/DeletionJob.h"
#include "recordings/RecordingRows.h"

#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Answers every report with OK and keeps its text.
class ReportHost : public JobHost {
public:
    // Runs DeletionJob on a device opened over the virtual recorder's pty, using test
    // implementations of its host and its rows. Each test then checks which requests reached the
    // recorder, what is left on disk, and what is left in the rows. ReportHost answers every
    // message with OK and records each busy notice and each finish call. WatchedRows records every
    // status text and can run a hook at that moment, which the tests use to add a recorder fault
    // or to cancel at a chosen row. The fixture opens the device and finds its drive before each
    // test.
    void post(std::shared_ptr<MessageRequest> request) override {
        shown.push_back(request->text());
        // Answering at once lets the job continue after a report instead of waiting for an answer.
        request->answer(ANSWER_OK);
    }
    void recorderBusy(bool busy) override {
        told.push_back(busy);
        if (onBusy)
            onBusy(busy);
    }
    void finished() override { ++finishedCount; }
    std::vector<std::string> shown;
    std::vector<bool> told; // what the job said of the recorder being busy
    std::function<void(bool)> onBusy;
    int finishedCount = 0;
};

// Plain rows that can also act when the job names the path it is about to delete.
class WatchedRows : public RecordingRows {
public:
    std::function<void(const std::string&)> beforeDelete;
    std::vector<std::string> statuses;
    // The job sets the full path of a row as status text before it deletes that row, so the hook
    // can pick out the row by its path.
    void setStatusText(const std::string& text) override {
        statuses.push_back(text);
        if (beforeDelete)
            beforeDelete(text);
    }
};

RecordingEntry row(const std::string& name, bool folder = false) {
    RecordingEntry entry;
    entry.name = name;
    // The folder flag is what makes the job walk into an entry and delete its contents first.
    entry.flags = folder ? ENTRY_IS_FOLDER : 0;
    return entry;
}

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// The paths the recorder was asked to delete, in order.
std::vector<std::string> deleteRequests(const sim::VirtualRecorder& recorder) {
    std::vector<std::string> paths;
    for (const auto& request : recorder.requests())
        if (request.opcode == 0x4C)
            paths.emplace_back(request.payload.begin(),
                               std::find(request.payload.begin(), request.payload.end(), uint8_t{0}));
    return paths;
}

class DeletionTest : public test::RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        options.demo = true;
        startRecorder();
        device = openDevice();
        ASSERT_TRUE(device->FindDrive());
        root = device->driveRoot();
        // root is the volume's mount path and is used to make request paths relative; records is
        // the folder the rows live in.
        records = root + "/records";
    }
    std::unique_ptr<Device> device;
    std::string root;
    std::string records;
};

} // namespace

TEST_F(DeletionTest, FoldersAreEmptiedDeepestFirstHiddenEntriesIncluded) {
    touch(records + "/2026-12/.hidden");
    touch(records + "/2026-12/inner/deep.wav");
    touch(records + "/2026-12/inner/.secret/x");
    WatchedRows rows;
    // Rows added with true are selected. LOOP0001.RNG is added unselected, so it must survive the
    // job.
    rows.add(row("2026-12", true), true);
    rows.add(row("LOOP0001.RNG"), false);
    rows.add(row("REC00001.WAV"), true);
    // Folder paths that are deleted, and those below them, drop out of folderBox, while unrelated
    // paths stay in it.
    rows.folderBox = {records, records + "/2026-12", records + "/2026-12/inner", "/elsewhere"};
    recorder->clearRequests();

    ReportHost host;
    DeletionJob job(*device, rows, root, records);
    job.setHost(&host);
    {
        const DeletionLinkScope scope(*device);
        // LinkBusyCount is raised while the scope lives and drops back to 0 when it ends.
        EXPECT_EQ(LinkBusyCount, 1);
        job.run();
    }
    EXPECT_EQ(LinkBusyCount, 0);
    EXPECT_TRUE(device->remountPending());
    // The result is 1 here, where every selected row was deleted. The refused and cancelled runs
    // below give 2.
    EXPECT_EQ(job.result(), 1);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.finishedCount, 1);

    // Every entry of a folder goes before the folder itself, and each path is relative to the volume.
    const auto requested = deleteRequests(*recorder);
    // The eight requests are the folder's five nested entries, the folder itself, REC00004.WAV
    // inside it, and REC00001.WAV.
    ASSERT_EQ(requested.size(), 8u);
    auto position = [&](const std::string& path) {
        return std::find(requested.begin(), requested.end(), path) - requested.begin();
    };
    for (const char* path :
         {"records/2026-12/.hidden", "records/2026-12/REC00004.WAV", "records/2026-12/inner"})
        EXPECT_LT(position(path), position("records/2026-12")) << path;
    EXPECT_LT(position("records/2026-12/inner/.secret/x"), position("records/2026-12/inner/.secret"));
    EXPECT_LT(position("records/2026-12/inner/.secret"), position("records/2026-12/inner"));
    EXPECT_LT(position("records/2026-12/inner/deep.wav"), position("records/2026-12/inner"));
    // Rows are handled in list order: the folder row's whole subtree first, then REC00001.WAV,
    // while the unselected loop row is passed over.
    EXPECT_EQ(requested[6], "records/2026-12");
    EXPECT_EQ(requested[7], "records/REC00001.WAV");
    EXPECT_EQ(rows.statuses.back(), records + "/REC00001.WAV");

    EXPECT_FALSE(fs::exists(records + "/2026-12"));
    EXPECT_FALSE(fs::exists(records + "/REC00001.WAV"));
    EXPECT_TRUE(fs::exists(records + "/LOOP0001.RNG"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].entry.name, "LOOP0001.RNG");
    EXPECT_EQ(rows.folderBox, (std::vector<std::string>{records, "/elsewhere"}));
}

TEST_F(DeletionTest, RefusedFileStopsTheJobWithTheRowsAlreadyHandledGone) {
    WatchedRows rows;
    for (const char* name : {"REC00001.WAV", "REC00002.WAV", "REC00003.WAV"})
        rows.add(row(name), true);
    // The fault is added as the job announces the second row, so the first delete succeeds and the
    // second is refused.
    rows.beforeDelete = [this](const std::string& path) {
        if (path == records + "/REC00002.WAV")
            recorder->addFault(sim::Fault::parse("status:0xFF"));
    };
    ReportHost host;
    DeletionJob job(*device, rows, root, records);
    job.setHost(&host);
    {
        const DeletionLinkScope scope(*device);
        job.run();
    }
    EXPECT_EQ(job.result(), 2);
    // The only report is the device I/O error, which the host answers with OK.
    EXPECT_EQ(host.shown, std::vector<std::string>{DEVICE_IO_ERROR});
    EXPECT_FALSE(fs::exists(records + "/REC00001.WAV"));
    EXPECT_TRUE(fs::exists(records + "/REC00003.WAV"));
    // The refused row is gone from the list too; the rest stays listed and selected.
    ASSERT_EQ(rows.rows.size(), 1u);
    // The third row was never reached, so it stays in the list.
    EXPECT_EQ(rows.rows[0].entry.name, "REC00003.WAV");
    EXPECT_TRUE(rows.rows[0].selected);
    EXPECT_TRUE(device->remountPending());
    // The link still works afterwards with its normal time-outs.
    EXPECT_NO_THROW(device->ReadStatus());
}

TEST_F(DeletionTest, CancelStopsBeforeTheNextRow) {
    WatchedRows rows;
    for (const char* name : {"REC00001.WAV", "REC00002.WAV"})
        rows.add(row(name), true);
    ReportHost host;
    DeletionJob job(*device, rows, root, records);
    // The cancel arrives while the first row is being announced. That row is still deleted, and
    // the job stops before the second.
    rows.beforeDelete = [&job](const std::string&) { job.cancel(); };
    job.setHost(&host);
    job.run();
    EXPECT_EQ(job.result(), 2);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(fs::exists(records + "/REC00001.WAV"));
    EXPECT_TRUE(fs::exists(records + "/REC00002.WAV"));
    ASSERT_EQ(rows.rows.size(), 1u);
}

TEST_F(DeletionTest, ABusyRecorderIsToldAndACancelStopsTheWait) {
    DeviceConfig patient = config();
    // A short notice delay makes the host hear about the busy recorder soon after the wait begins.
    patient.busyNoticeMs = 100;
    device.reset();
    device = std::make_unique<Device>(patient);
    ASSERT_TRUE(device->Open());
    ASSERT_TRUE(device->FindDrive());
    recorder->addFault(sim::Fault::parse("busy:100000")); // some twenty minutes of busy answers

    WatchedRows rows;
    for (const char* name : {"REC00001.WAV", "REC00002.WAV"})
        rows.add(row(name), true);
    ReportHost host;
    DeletionJob job(*device, rows, root, records);
    // The job is cancelled on the first busy notice it reports.
    host.onBusy = [&job](bool busy) {
        if (busy)
            job.cancel();
    };
    job.setHost(&host);
    recorder->clearRequests();
    job.run();
    EXPECT_EQ(job.result(), JOB_NOT_COMPLETE);
    // Busy is reported as true and then false, so the notice is cleared even when the wait ends by
    // cancellation.
    EXPECT_EQ(host.told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.shown.empty()); // a cancellation is no failure
    EXPECT_TRUE(fs::exists(records + "/REC00002.WAV"));
    // Only the first row's delete request was sent; nothing was sent for the second row.
    EXPECT_EQ(deleteRequests(*recorder), std::vector<std::string>{"records/REC00001.WAV"});
    // The wait ended with the cancel, far inside its bound of busy rounds.
    const auto requests = recorder->requests();
    const auto polls = std::count_if(requests.begin(), requests.end(),
                                     [](const sim::Request& r) { return r.opcode == 0x0A; });
    // Requests with opcode 0x0A are counted, and there must be fewer than a tenth of
    // waitReadyMaxBusyRounds.
    EXPECT_LT(polls, patient.waitReadyMaxBusyRounds / 10);
}

TEST(PathOnVolume, RelativeToTheRootWithSlashes) {
    // The root and the slash after it are stripped, and a root given with a trailing slash gives
    // the same result.
    EXPECT_EQ(pathOnVolume("/media/KRVL2_00417", "/media/KRVL2_00417/records/a.wav"), "records/a.wav");
    EXPECT_EQ(pathOnVolume("/media/KRVL2_00417/", "/media/KRVL2_00417/records"), "records");
    // A path that only shares the root's characters as a prefix is not inside it, and the root
    // itself has no path on the volume, so both throw.
    EXPECT_THROW(pathOnVolume("/media/KRVL2_00417", "/media/KRVL2_004170/x"), Exception);
    EXPECT_THROW(pathOnVolume("/media/KRVL2_00417", "/media/KRVL2_00417"), Exception);
}
