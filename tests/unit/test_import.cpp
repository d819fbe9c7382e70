/*
 * Imports the recordings of a recorder's volume folder into an archive folder through ImportJob,
 * then checks the archive's files, the job's report and the index at the archive's top. Each test
 * builds the volume in a temporary folder and runs one or more new jobs against the same archive,
 * so a later run sees the index and the files an earlier run left. Hooks set before a run
 * (afterCopy, cancel) change a source after its copy or stop the job part way. The remaining tests
 * call the index escaping, the numbered-name rule and copyMatches directly.
 */
#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/Messages.h"
#include "recordings/CopyCheck.h"
#include "recordings/ImportIndex.h"
#include "recordings/ImportJob.h"
#include "recordings/SignatureVerification.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"
#include "test_jobs_host.h"
#include "test_wav_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// The volume label names both the volume folder and the folder every import lands under in the
// archive, so the two stay equal throughout.
constexpr char VOLUME[] = "KRVL2_00417";

// Gives repeatable bytes that differ for each seed. The i / 4093 term adds one every 4093 bytes,
// so the sequence does not repeat every 256 bytes and a block copied to the wrong offset compares
// unequal; for seed 1, byte 0 is 1 and byte 1 is 32.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + seed + i / 4093);
    return bytes;
}

// A ring file that the recordings list marks as unrollable.
const std::vector<uint8_t>& loopRing() {
    // Built once on first use and shared by every test, so the volume's ring and the expected
    // unrolled bytes always come from the same input.
    static const auto ring = ringBytes(2048, 40000, 30000);
    return ring;
}

// The recorder's volume and the archive, side by side.
class ImportTest : public ::testing::Test {
protected:
    // Declared before volume and archive, whose initialisers build their paths from it.
    TempFolder dir;
    const std::string volume = dir / VOLUME;
    const std::string archive = dir / "archive";

    void SetUp() override {
        // Six files, of which four are imported: two WAVs in nested folders, the ring, and
        // README.WAV at the volume's top. The text file and the dot-named WAV are left out.
        put("records/REC00001.WAV", pattern(300000, 1));
        put("records/2026-12/rec00002.wav", pattern(5000, 2));
        put("records/LOOP0001.RNG", loopRing());
        put("records/notes.txt", {1, 2, 3});        // not a recording
        put("records/.hidden.wav", pattern(10, 3)); // passed over, as the list does
        put("README.WAV", pattern(100, 4));         // any folder of the volume
    }

    // Creates any missing folders first, so a test can add a file at a new depth. Writing a path
    // again is how SetUp restores a file that a case changed.
    void put(const std::string& path, const std::vector<uint8_t>& bytes) {
        const std::string full = volume + "/" + path;
        fs::create_directories(fs::path(full).parent_path());
        writeBytes(full, bytes);
    }
    // Maps a volume-relative path to where the job puts it, under the folder named after the
    // volume label.
    std::string inArchive(const std::string& path) const { return archive + "/" + VOLUME + "/" + path; }

    // Holds what one run leaves behind, taken after runJob returns so the job can go out of scope.
    struct Run {
        int result;
        ImportReport report;
        std::vector<Shown> shown;
        std::optional<int> percent;
        std::string progress;
    };
    // Each call builds a new job over the same volume and archive. prepare runs before runJob, the
    // only point where a test can set afterCopy or cancel the job before its body starts.
    Run import(ImportOptions options = {}, const std::function<void(ImportJob&)>& prepare = {}) {
        ImportJob job(volume, VOLUME, archive, options);
        if (prepare)
            prepare(job);
        ScriptedHost host;
        const int result = runJob(job, host);
        return {result, job.report(), host.shown(), job.progressPercent(), job.progressText()};
    }

    // Every file under the archive, hidden ones included, by path from it.
    std::vector<std::string> archiveFiles() const {
        std::vector<std::string> out;
        if (!fs::exists(archive))
            return out;
        for (const auto& entry : fs::recursive_directory_iterator(archive))
            if (!entry.is_directory())
                out.push_back(fs::relative(entry.path(), archive).string());
        // Sorted, so the comparison with ALL_IMPORTED does not depend on directory iteration
        // order.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The index as its lines.
    std::vector<std::string> indexLines() const {
        const auto bytes = readBytes(archive + "/" + IMPORT_INDEX_NAME);
        std::vector<std::string> lines;
        std::string line;
        // Splits on line feeds only. A file that does not end in one leaves text in line, which
        // fails the check below, because every entry the job appends must be finished.
        for (const uint8_t c : bytes) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        EXPECT_TRUE(line.empty()) << "torn last line";
        return lines;
    }
};

// The archive after a full import of SetUp's volume, in sorted order, so the dot-named index comes
// first. The ring appears under its unrolled .wav name.
const std::vector<std::string> ALL_IMPORTED = {
    ".korvel-import",
    "KRVL2_00417/README.WAV",
    "KRVL2_00417/records/2026-12/rec00002.wav",
    "KRVL2_00417/records/LOOP0001.wav",
    "KRVL2_00417/records/REC00001.WAV",
};

} // namespace

TEST_F(ImportTest, EveryRecordingOnceRingsUnrolledAndTheSecondRunCopiesNothing) {
    const Run first = import();
    EXPECT_EQ(first.result, JOB_COMPLETE);
    EXPECT_TRUE(first.shown.empty());
    EXPECT_EQ(
        first.report.imported,
        (std::vector<std::string>{"KRVL2_00417/README.WAV", "KRVL2_00417/records/2026-12/rec00002.wav",
                                  "KRVL2_00417/records/LOOP0001.wav", "KRVL2_00417/records/REC00001.WAV"}));
    EXPECT_EQ(first.report.skipped, 0u);
    EXPECT_TRUE(first.report.failed.empty());
    // Both counts reach their totals, and the byte figures are shown in MB to one decimal.
    EXPECT_EQ(first.percent, 100);
    EXPECT_EQ(first.progress, "4 of 4 files, 0.3 of 0.3 MB");
    EXPECT_EQ(archiveFiles(), ALL_IMPORTED);
    EXPECT_EQ(readBytes(inArchive("records/REC00001.WAV")), pattern(300000, 1));
    EXPECT_EQ(readBytes(inArchive("records/2026-12/rec00002.wav")), pattern(5000, 2));
    // The same bytes as "Uroll ring file" writes.
    EXPECT_EQ(readBytes(inArchive("records/LOOP0001.wav")), expectedUnroll(loopRing(), 2048, 30000));
    // A standalone unroll of the same ring must give identical bytes, so the import and the unroll
    // command agree.
    UnrollJob unroll(volume + "/records/LOOP0001.RNG", dir / "unrolled.wav", false);
    ScriptedHost host;
    ASSERT_EQ(runJob(unroll, host), JOB_COMPLETE);
    EXPECT_EQ(readBytes(inArchive("records/LOOP0001.wav")), readBytes(dir / "unrolled.wav"));
    // One index line for each imported file.
    EXPECT_EQ(indexLines().size(), 4u);

    // The inode of the earlier copy shows whether the second run replaced the file with a new one.
    struct stat before {};
    ASSERT_EQ(stat(inArchive("records/REC00001.WAV").c_str(), &before), 0);
    ImportJob again(volume, VOLUME, archive, {});
    ASSERT_EQ(runJob(again, host), JOB_COMPLETE);
    EXPECT_TRUE(again.report().imported.empty());
    EXPECT_EQ(again.report().skipped, 4u);
    // Files already in the index are not counted toward the files to copy.
    EXPECT_EQ(again.filesTotal.load(), 0u);
    EXPECT_EQ(archiveFiles(), ALL_IMPORTED);
    struct stat after {};
    ASSERT_EQ(stat(inArchive("records/REC00001.WAV").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The summary line shows zero counts too, and with no failures it is the report's only line.
    EXPECT_EQ(importReportLines(again.report()),
              std::vector<std::string>{"Imported: 0, skipped (imported before): 4, failed: 0"});
}

TEST_F(ImportTest, AnArchiveOnTheVolumeIsNotImportedIntoItself) {
    // The archive lies inside the volume folder, where the volume scan meets the copies the first
    // run wrote.
    const std::string inside = volume + "/archive";
    ImportJob first(volume, VOLUME, inside, {});
    ScriptedHost host;
    ASSERT_EQ(runJob(first, host), JOB_COMPLETE);
    EXPECT_EQ(first.report().imported.size(), 4u);
    ImportJob second(volume, VOLUME, inside, {});
    ASSERT_EQ(runJob(second, host), JOB_COMPLETE);
    // The copies under the archive are not taken as recordings of the volume, and the four real
    // ones are skipped.
    EXPECT_TRUE(second.report().imported.empty());
    EXPECT_EQ(second.report().skipped, 4u);
}

TEST_F(ImportTest, WithoutUnrollARingIsCopiedAsItIs) {
    // Designated initialiser: every other option keeps its default.
    const Run run = import({.unroll = false});
    ASSERT_EQ(run.result, JOB_COMPLETE);
    EXPECT_EQ(readBytes(inArchive("records/LOOP0001.RNG")), loopRing());
    EXPECT_FALSE(fs::exists(inArchive("records/LOOP0001.wav")));
}

TEST_F(ImportTest, ARecordingThatDiffersFromItsCopyIsReportedAndNotImported) {
    struct Case {
        const char* what;
        const char* path;
        // Applied to the volume's file by the afterCopy hook, so the source no longer matches the
        // copy already written.
        std::function<void(const std::string&)> change;
    };
    const std::vector<Case> cases = {
        {"a byte of a recording", "records/REC00001.WAV",
         [](const std::string& full) {
             // Overwrites one byte inside the 300000-byte recording and keeps its size, so only a
             // content comparison catches it.
             const int fd = ::open(full.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(pwrite(fd, "!", 1, 123456), 1);
             ::close(fd);
         }},
        {"a recording that grew", "records/REC00001.WAV",
         [](const std::string& full) { std::ofstream(full, std::ios::app) << "more"; }},
        {"the position of a ring", "records/LOOP0001.RNG",
         [](const std::string& full) {
             // Writes a little-endian 32-bit 31000 at offset 60, the field this case calls the
             // ring's position, so the ring now unrolls differently from its copy.
             const int fd = ::open(full.c_str(), O_WRONLY);
             uint8_t position[4];
             putLe32(position, 31000);
             ASSERT_EQ(pwrite(fd, position, 4, 60), 4);
             ::close(fd);
         }},
        {"the newer part of a ring", "records/LOOP0001.RNG",
         [](const std::string& full) {
             // Changes one byte at offset 39999 of the ring.
             const int fd = ::open(full.c_str(), O_WRONLY);
             ASSERT_EQ(pwrite(fd, "!", 1, 39999), 1);
             ::close(fd);
         }},
    };
    // Each case starts from an empty archive and a restored volume, so the counts below hold for
    // every case on its own.
    for (const Case& c : cases) {
        fs::remove_all(archive);
        SetUp(); // the volume as it was
        const Run run = import({}, [&](ImportJob& job) {
            job.afterCopy = [&](const ImportSource& source) {
                if (source.path == c.path)
                    c.change(source.fullPath);
            };
        });
        EXPECT_EQ(run.result, JOB_COMPLETE) << c.what;
        EXPECT_EQ(run.report.imported.size(), 3u) << c.what;
        ASSERT_EQ(run.report.failed.size(), 1u) << c.what;
        EXPECT_EQ(run.report.failed[0].path, c.path);
        EXPECT_EQ(run.report.failed[0].reason, IMPORT_MISMATCH);
        // The failed file's archive name is removed from the expected list; for the ring that is
        // the .wav it would have become.
        std::vector<std::string> expected = ALL_IMPORTED;
        const std::string left =
            std::string(VOLUME) + "/" +
            (std::string(c.path) == "records/LOOP0001.RNG" ? "records/LOOP0001.wav" : c.path);
        expected.erase(std::find(expected.begin(), expected.end(), left));
        EXPECT_EQ(archiveFiles(), expected) << c.what; // no partial file
        EXPECT_EQ(indexLines().size(), 3u) << c.what;
        EXPECT_EQ(importReportLines(run.report)[1],
                  std::string("Failed: ") + c.path + ": " + IMPORT_MISMATCH);
    }
    // The next run takes the recording as it is now.
    const Run next = import();
    EXPECT_EQ(next.report.imported, std::vector<std::string>{"KRVL2_00417/records/LOOP0001.wav"});
}

TEST_F(ImportTest, ACancelLeavesExactlyTheCommittedFilesInTheArchiveAndTheIndex) {
    // Large enough that the copy of the next file is under way when the cancel comes.
    put("records/REC00005.WAV", pattern(8 << 20, 5));
    put("records/REC00006.WAV", pattern(8 << 20, 6));
    // 0 cancels before the body starts. 2 and 4 cancel from the hook of that copied file, so that
    // file is not committed.
    for (const int cancelAt : {0, 2, 4}) {
        fs::remove_all(archive);
        std::vector<std::string> checked;
        const Run run = import({}, [&](ImportJob& job) {
            if (cancelAt == 0)
                job.cancel();
            // Takes cancelAt by value and the job by reference. The hook counts the files it has
            // seen.
            job.afterCopy = [&job, &checked, cancelAt](const ImportSource& source) {
                checked.push_back(source.path);
                if (static_cast<int>(checked.size()) == cancelAt)
                    job.cancel();
            };
        });
        EXPECT_EQ(run.result, JOB_NOT_COMPLETE) << cancelAt;
        EXPECT_TRUE(run.shown.empty()) << cancelAt;
        // The files checked before the one the cancel came on are in, and only they.
        const size_t committed = cancelAt == 0 ? 0 : static_cast<size_t>(cancelAt - 1);
        EXPECT_EQ(run.report.imported.size(), committed) << cancelAt;
        std::vector<std::string> expected;
        for (const std::string& name : run.report.imported)
            expected.push_back(name);
        // With nothing committed no index is written, so the archive holds no file at all.
        if (committed > 0)
            expected.push_back(IMPORT_INDEX_NAME);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(archiveFiles(), expected) << cancelAt;
        if (committed > 0)
            EXPECT_EQ(indexLines().size(), committed) << cancelAt;
    }
    // What the cancelled run left is skipped by the next one, the rest imported.
    const Run rest = import();
    // With the two added above there are six recordings. The cancelAt 4 pass committed three, so
    // three are skipped and three imported.
    EXPECT_EQ(rest.report.skipped, 3u);
    EXPECT_EQ(rest.report.imported.size(), 3u);
}

TEST_F(ImportTest, ANewRecordingUnderAnOldNameGoesBesideTheOlderOneNeverOverIt) {
    ASSERT_EQ(import().result, JOB_COMPLETE);
    // The recorder was formatted: REC00001.WAV again, another recording. A file of the user's own
    // stands where the second name would go, and a lone signature where the third would.
    put("records/REC00001.WAV", pattern(1000, 9));
    writeBytes(inArchive("records/REC00001-2.WAV"), {'m', 'i', 'n', 'e'});
    writeBytes(inArchive("records/REC00001-3.WAV.dsg"), {'s'});
    const Run run = import();
    ASSERT_EQ(run.result, JOB_COMPLETE);
    // -2 holds the user's file and -3 a signature with no file beside it, so the first free number
    // is 4. The existing files stay as they were.
    EXPECT_EQ(run.report.imported, std::vector<std::string>{"KRVL2_00417/records/REC00001-4.WAV"});
    EXPECT_EQ(readBytes(inArchive("records/REC00001.WAV")), pattern(300000, 1));
    EXPECT_EQ(readBytes(inArchive("records/REC00001-2.WAV")), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(readBytes(inArchive("records/REC00001-4.WAV")), pattern(1000, 9));
    EXPECT_FALSE(fs::exists(inArchive("records/REC00001-3.WAV")));
    const auto lines = indexLines();
    ASSERT_EQ(lines.size(), 5u);
    // Index fields are tab-separated, and the new entry records the numbered archive name.
    EXPECT_NE(lines.back().find("\tKRVL2_00417/records/REC00001-4.WAV"), std::string::npos) << lines.back();

    // In one run, a ring unrolled to the name of a recording beside it.
    put("records/LOOP0002.RNG", loopRing());
    put("records/LOOP0002.wav", pattern(700, 7));
    const Run both = import();
    EXPECT_EQ(both.report.imported, (std::vector<std::string>{"KRVL2_00417/records/LOOP0002.wav",
                                                              "KRVL2_00417/records/LOOP0002-2.wav"}));
    EXPECT_EQ(readBytes(inArchive("records/LOOP0002.wav")), expectedUnroll(loopRing(), 2048, 30000));
    EXPECT_EQ(readBytes(inArchive("records/LOOP0002-2.wav")), pattern(700, 7));

    // Number 1 leaves the name unchanged. Otherwise -n goes before the extension of the last
    // component; a dot in a folder name is not an extension, and a name whose only dot leads it
    // has none.
    EXPECT_EQ(numberedName("a/REC1.WAV", 1), "a/REC1.WAV");
    EXPECT_EQ(numberedName("a/REC1.WAV", 12), "a/REC1-12.WAV");
    EXPECT_EQ(numberedName("a.b/noext", 2), "a.b/noext-2");
    EXPECT_EQ(numberedName("a/.x", 2), "a/.x-2");
}

TEST_F(ImportTest, SignedImportsVerifyWithTheExportedKey) {
    // The key store folder for this test. Removing its path below makes the next signed run start
    // without a key.
    KeyStoreHome home;
    const Run run = import({.sign = true});
    ASSERT_EQ(run.result, JOB_COMPLETE);
    ASSERT_EQ(run.shown.size(), 2u); // the questions that create the container and the key
    EXPECT_EQ(run.shown[0].text, CONTAINER_MISSING_QUESTION);
    SigningKey key;
    // Answers Yes to everything, so opening the key the import created needs no host.
    struct Yes : Asker {
        int ask(int, const std::string&) override { return ANSWER_YES; }
    } yes;
    ASSERT_TRUE(key.Open(yes));
    key.ExportPublicKeyFile(dir / "public.key");
    // Each imported file has a .dsg signature beside it, checked against the exported public key
    // over all of the file's bytes.
    for (const std::string& name : run.report.imported) {
        const std::string file = archive + "/" + name;
        SignatureVerification check(file + ".dsg", dir / "public.key");
        const auto bytes = readBytes(file);
        check.hash().update(bytes.data(), bytes.size());
        EXPECT_TRUE(check.verify()) << name;
    }
    EXPECT_EQ(run.report.imported.size(), 4u);

    // Declining the key imports nothing.
    fs::remove_all(archive);
    fs::remove_all(home.path());
    ImportJob declined(volume, VOLUME, archive, {.sign = true});
    ScriptedHost no;
    // Refuses the first question, so the run ends not complete before any file reaches the
    // archive.
    no.answer = [](int, const std::string&) { return ANSWER_NO; };
    EXPECT_EQ(runJob(declined, no), JOB_NOT_COMPLETE);
    EXPECT_TRUE(archiveFiles().empty());
}

TEST_F(ImportTest, NamesWithTabsLineFeedsAndBackslashesRoundTripThroughTheIndex) {
    // A tab, a line feed and a backslash: the index's field separator, line end and escape
    // character.
    put("records/tab\there.wav", pattern(10, 1));
    put("records/two\nlines.wav", pattern(11, 2));
    put("records/back\\slash.wav", pattern(12, 3));
    // Four files from SetUp plus these three.
    ASSERT_EQ(import().report.imported.size(), 7u);
    EXPECT_EQ(indexLines().size(), 7u);
    const Run again = import();
    EXPECT_TRUE(again.report.imported.empty());
    // All seven are skipped, so each escaped name was read back to the same path.
    EXPECT_EQ(again.report.skipped, 7u);

    // Round-trips the empty string, text that already looks escaped and runs of backslashes. The
    // escaped form never holds a tab, line feed or carriage return, so it cannot split a field or
    // a line.
    for (const std::string text : {"", "a\tb", "\n\r\\", "x\\ty", "\\\\n"}) {
        std::string back;
        ASSERT_TRUE(unescapeIndexField(escapeIndexField(text), back));
        EXPECT_EQ(back, text);
        EXPECT_EQ(escapeIndexField(text).find_first_of("\t\n\r"), std::string::npos);
    }
    std::string ignored;
    // A lone trailing backslash and an escape letter outside the set are refused rather than
    // guessed at.
    EXPECT_FALSE(unescapeIndexField("ends in \\", ignored));
    EXPECT_FALSE(unescapeIndexField("\\x41", ignored));
}

TEST_F(ImportTest, AHostileIndexIsReadWithoutACrash) {
    fs::create_directories(archive);
    const std::string index = archive + "/" + IMPORT_INDEX_NAME;
    // Four good entries, to be surrounded with garbage.
    ASSERT_EQ(import().report.imported.size(), 4u);
    const auto good = readBytes(index);

    // Garbage around the good lines is passed over; the good lines still count, a torn last line
    // is not glued to the next entry.
    std::string garbage = "garbage\n\t\t\t\t\n" + std::string(VOLUME) + "\tx\t-1\t5\ty\n" +
                          std::string(VOLUME) + "\tx\t99999999999999999999999\t5\ty\n" + std::string(VOLUME) +
                          "\tbad\\escape\t1\t5\ty\n" + std::string(VOLUME) + "\ttoo\tmany\t1\t5\ty\tz\n" +
                          std::string(5000, '\\') + "\n";
    // 7919 is odd, so each run of 256 values of i gives every byte value once, NUL and control
    // bytes included.
    for (int i = 0; i < 2000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    garbage += "\n";
    std::vector<uint8_t> hostile(garbage.begin(), garbage.end());
    hostile.insert(hostile.end(), good.begin(), good.end());
    // Left without a line feed. REC00009's entry is appended after it below.
    const std::string torn = "KRVL2_00417\trecords/REC0";
    hostile.insert(hostile.end(), torn.begin(), torn.end());
    writeBytes(index, hostile);
    put("records/REC00009.WAV", pattern(99, 9));
    const Run run = import();
    EXPECT_EQ(run.result, JOB_COMPLETE);
    EXPECT_EQ(run.report.skipped, 4u);
    EXPECT_EQ(run.report.imported, std::vector<std::string>{"KRVL2_00417/records/REC00009.WAV"});
    // Five are skipped, so REC00009's entry was read back even though it follows the torn line.
    EXPECT_EQ(import().report.skipped, 5u);

    // An index beyond its limit is refused with a reason, before anything is copied.
    ASSERT_EQ(truncate(index.c_str(), static_cast<off_t>(MAX_IMPORT_INDEX_SIZE) + 1), 0);
    put("records/REC00010.WAV", pattern(99, 10));
    const Run huge = import();
    EXPECT_EQ(huge.result, JOB_NOT_COMPLETE);
    ASSERT_EQ(huge.shown.size(), 1u);
    EXPECT_EQ(huge.shown[0].text, "The import index " + index + " is too large");
    EXPECT_FALSE(fs::exists(inArchive("records/REC00010.WAV")));

    // A pipe in its place is refused, not waited on.
    fs::remove(index);
    // Opening a FIFO for reading would wait for a writer, so it is refused as not a regular file
    // instead.
    ASSERT_EQ(mkfifo(index.c_str(), 0600), 0);
    const Run pipe = import();
    EXPECT_EQ(pipe.result, JOB_NOT_COMPLETE);
    ASSERT_EQ(pipe.shown.size(), 1u);
    EXPECT_EQ(pipe.shown[0].text, "Error at open (create) file " + index + "\nNot a regular file");
}

TEST_F(ImportTest, FailuresOfOneRecordingAreReportedAndTheOthersImported) {
    // A ring whose position lies beyond its end, and a file in the archive where a folder must go.
    put("records/LOOP0001.RNG", ringBytes(2048, 40000, 50000));
    fs::create_directories(archive + "/" + VOLUME);
    // A plain file named records stands where the archive needs the records folder, so every
    // import under records/ fails at create.
    writeBytes(inArchive("records"), {'f'});
    const Run run = import();
    EXPECT_EQ(run.result, JOB_COMPLETE);
    // README.WAV is the only recording outside records/, so it alone is imported.
    EXPECT_EQ(run.report.imported, std::vector<std::string>{"KRVL2_00417/README.WAV"});
    std::map<std::string, std::string> reasons;
    for (const auto& failure : run.report.failed)
        reasons[failure.path] = failure.reason;
    ASSERT_EQ(reasons.size(), 3u);
    // The ring fails as an invalid source, not at the blocked folder.
    EXPECT_EQ(reasons["records/LOOP0001.RNG"], SOURCE_INVALID);
    const std::string blocked = "Error at open (create) file " + inArchive("records") + "\nError code 20";
    // rfind at position 0 tests the prefix, so the reason may carry more text after the code.
    EXPECT_EQ(reasons["records/REC00001.WAV"].rfind(blocked, 0), 0u) << reasons["records/REC00001.WAV"];
    EXPECT_EQ(reasons["records/2026-12/rec00002.wav"].rfind(blocked, 0), 0u);
    // Failed files add no index line.
    EXPECT_EQ(indexLines().size(), 1u);

    fs::remove(inArchive("records"));
    const Run next = import();
    // The two WAVs now go in, and the ring still fails for its own reason.
    EXPECT_EQ(next.report.imported.size(), 2u);
    ASSERT_EQ(next.report.failed.size(), 1u);
    EXPECT_EQ(next.report.failed[0].path, "records/LOOP0001.RNG");
    // Copied as it is when asked.
    EXPECT_EQ(import({.unroll = false}).report.imported,
              std::vector<std::string>{"KRVL2_00417/records/LOOP0001.RNG"});
}

TEST_F(ImportTest, ASourceCutShortDuringTheCheckIsAReadFailureNotACrash) {
    // The check sees both files in memory: a page of the source that is gone when it is touched
    // (the recorder unplugged, the file cut short) must fail the file, not end the program.
    const std::string source = dir / "long.wav", copy = dir / "copy.wav";
    writeBytes(source, pattern(12 << 20, 1));
    writeBytes(copy, pattern(12 << 20, 1));
    FileHandle original(source, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    FileHandle copied(copy, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    int blocks = 0;
    // Called once for each compared block. The first call cuts the source to 4096 bytes, so a
    // later read of the source finds its pages gone.
    const auto cutShort = [&](uint64_t) {
        if (++blocks == 1)
            ASSERT_EQ(truncate(source.c_str(), 4096), 0);
    };
    try {
        copyMatches(copied, original, plainLayout(12 << 20), nullptr, cutShort);
        // Reached only if copyMatches returns instead of throwing.
        ADD_FAILURE() << "no failure";
    } catch (const FileException& e) {
        EXPECT_EQ(e.operation(), FileException::Read);
        EXPECT_EQ(e.path(), source);
    }
    // A single call shows the check stopped at the first failed read.
    EXPECT_EQ(blocks, 1);
    // Matching files match, a byte apart does not, and the hash is of the copy as read back.
    writeBytes(source, pattern(12 << 20, 1));
    // The source is reopened after it is written again, so the handle reads the restored content.
    original = FileHandle(source, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    Sha1Hash hash, expected;
    // Given a hash, the check also feeds it the bytes of the copy. The reference below hashes the
    // copy as read from disk.
    EXPECT_TRUE(copyMatches(copied, original, plainLayout(12 << 20), &hash, [](uint64_t) {}));
    const auto bytes = readBytes(copy);
    expected.update(bytes.data(), bytes.size());
    EXPECT_EQ(hash.digest(), expected.digest());
    const int fd = ::open(source.c_str(), O_WRONLY);
    // Only the very last byte differs, so the comparison must reach the end of the 12 MiB.
    ASSERT_EQ(pwrite(fd, "?", 1, (12 << 20) - 1), 1);
    ::close(fd);
    EXPECT_FALSE(copyMatches(copied, original, plainLayout(12 << 20), nullptr, [](uint64_t) {}));
}
