// korvelctl given a pipe or a device where a file belongs: listing keeps the row without audio
// details, and every command that reads the file refuses it at once instead of waiting for a writer
// or reading for ever.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace korvel;
using ::testing::ElementsAre;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// Long enough for a loaded machine, short enough that a command waiting on a pipe fails the test.
constexpr int PROMPT_SECONDS = 30;

class OddFilesTest : public test::KorvelctlFixture {
protected:
    void SetUp() override {
        KorvelctlFixture::SetUp();
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        options.demo = true;
        startRecorder();
        pipe = folder / "pipe.wav";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        KorvelctlFixture::TearDown();
    }
    fs::path records() const { return recorder->volumeRoot() / "records"; }
    test::ToolResult run(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--port", options.linkPath.string(), "--media-root", options.mediaRoot.string()});
        return test::runTool(KORVELCTL_PATH, args, {}, PROMPT_SECONDS);
    }

    fs::path pipe;
};

std::string notRegular(const std::string& path) {
    return "Error at open (create) file " + path + "\nNot a regular file\n";
}

} // namespace

TEST_F(OddFilesTest, ListingKeepsPipesAndDevicesAsRowsWithoutAudioDetails) {
    ASSERT_EQ(::mkfifo((records() / "odd.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", records() / "zero.rng");
    const auto listed = run({"ls"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : test::splitLines(listed.out))
        rows.push_back(test::splitCells(line));
    for (const char* name : {"odd.wav", "zero.rng"}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == name; });
        ASSERT_NE(row, rows.end()) << name << "\n" << listed.out;
        EXPECT_THAT(*row, ElementsAre(name, "0", ::testing::Not(""), "", "", "", "")) << name;
    }
    // The recordings beside them still show theirs.
    const auto ring =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "LOOP0001.RNG"; });
    ASSERT_NE(ring, rows.end());
    EXPECT_EQ((*ring)[3], "M-L");
}

TEST_F(OddFilesTest, CommandsThatReadAFileRefuseAPipeOrADeviceAtOnce) {
    const std::string p = pipe.string();
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"watermarks", p}, notRegular(p)},
        {{"log", "--raw", p}, notRegular(p)},
        {{"firmware", p}, notRegular(p)},
        {{"firmware", "/dev/zero"}, notRegular("/dev/zero")},
        {{"write-manager", p, "--yes"}, notRegular(p)},
        {{"unroll", p, (folder / "out.wav").string()}, notRegular(p)},
        {{"verify", p, "--key", (folder / "k.key").string()},
         "Invalid file name or file not exists\n" + p + "\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_GT(result.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(result.err, c.err) << c.args[0] << " " << c.args[1];
    }
    EXPECT_FALSE(fs::exists(folder / "out.wav"));
    const auto requests = recorder->requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const sim::Request& r) {
        return r.opcode == 0x0C || r.opcode == 0x51;
    })) << "no image block may reach the recorder";

    // Signing passes a pipe over: there is nothing in it to sign.
    const auto signedPipe = run({"sign", p, "--to", folder.string(), "--yes"});
    EXPECT_EQ(signedPipe.exitCode, 0) << signedPipe.err;
    EXPECT_FALSE(fs::exists(p + ".dsg"));
}
