// korvelctl import as a user runs it against the virtual recorder's demo volume.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include <fstream>
#include <gmock/gmock.h>

using namespace korvel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// Each test gets a demo recorder with serial 417 and an archive folder inside its own test folder.
// XDG_DATA_HOME points into that folder while the test runs, so whatever korvelctl keeps under it
// stays in the test folder and does not carry over to other tests.
class ImportCliTest : public test::KorvelctlFixture {
protected:
    void SetUp() override {
        KorvelctlFixture::SetUp();
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        options.demo = true;
        // The serial becomes the volume label KRVL2_00417, which the archive uses as the folder
        // name for the imported records.
        options.serial = 417;
        archive = folder / "archive";
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        KorvelctlFixture::TearDown();
    }
    fs::path archive;
};

} // namespace

TEST_F(ImportCliTest, ImportsOnceReportsFailuresWithTheirReasonAndExitsByThem) {
    startRecorder();
    const fs::path records = recorder->volumeRoot() / "records";
    const fs::path imported = archive / "KRVL2_00417" / "records";

    // The first run imports all five demo recordings. --sign writes a .dsg signature beside each
    // one, and --yes answers the tool's questions.
    const auto first = korvelctl({"import", archive.string(), "--sign", "--yes"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "Imported: 5, skipped (imported before): 0, failed: 0\n");
    // The ring file LOOP0001.RNG arrives as LOOP0001.wav with the same size, so it is copied byte
    // for byte and not unrolled.
    EXPECT_EQ(fs::file_size(imported / "LOOP0001.wav"), fs::file_size(records / "LOOP0001.RNG"));
    EXPECT_EQ(fs::file_size(imported / "2026-12" / "REC00004.WAV.dsg"), 256u);

    // A new recording, and one whose folder in the archive is blocked by a file.
    fs::create_directories(records / "2027-01");
    std::ofstream(records / "2027-01" / "REC00005.WAV") << "new";
    std::ofstream(records / "REC00006.WAV") << "newer";
    // A plain file named 2027-01 sits where the import needs a folder, so REC00005 cannot be
    // created there.
    std::ofstream(imported / "2027-01") << "in the way";
    const auto second = korvelctl({"import", archive.string()});
    // One failed file makes the exit code 1, even though REC00006 was still imported.
    EXPECT_EQ(second.exitCode, 1) << second.err;
    const auto lines = test::splitLines(second.out);
    ASSERT_EQ(lines.size(), 2u) << second.out;
    EXPECT_EQ(lines[0], "Imported: 1, skipped (imported before): 5, failed: 1");
    // The line break inside the error text is printed as the two characters backslash and n, so
    // each failure stays on a single output line.
    EXPECT_THAT(lines[1], StartsWith("Failed: records/2027-01/REC00005.WAV: Error at open (create) file " +
                                     (imported / "2027-01").string() + "\\nError code 20"));
    EXPECT_TRUE(fs::exists(imported / "REC00006.WAV"));

    fs::remove(imported / "2027-01");
    const auto third = korvelctl({"import", archive.string()});
    EXPECT_EQ(third.exitCode, 0) << third.err;
    // After the blocker is removed, only REC00005 is new: five from the first run plus REC00006
    // from the second give 6 skipped.
    EXPECT_EQ(third.out, "Imported: 1, skipped (imported before): 6, failed: 0\n");

    const auto noArchive = korvelctl({"import"});
    EXPECT_NE(noArchive.exitCode, 0);
    EXPECT_THAT(noArchive.err, HasSubstr("DEST is required"));
}
