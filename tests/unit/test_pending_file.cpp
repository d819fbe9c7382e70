// Files written under a temporary name and put in place when complete: links, leftovers of killed
// runs, removal by a signal that ends the program, and the writers built on them.
#include "analysis/DeviceLog.h"
#include "app/Errors.h"
#include "app/PendingFile.h"
#include "recordings/SigningKey.h"
#include "test_jobs_host.h"
#include "test_temporaries.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The names are sorted so the comparisons below do not depend on the order in which the directory
// lists its entries.
std::vector<std::string> names(const TempFolder& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

std::string readText(const std::string& path) {
    const Bytes bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Files may grow to `limit` bytes while it lives; a write beyond fails (EFBIG) instead of raising
// a signal.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back to the saved value; the
    // signal handler is swapped before the limit drops.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

TEST(PendingFile, TheFileAppearsWhenCommittedAndALinkThereIsReplacedNotFollowed) {
    TempFolder dir;
    {
        PendingFile abandoned(dir / "a.txt");
        abandoned.write("half", 4);
        EXPECT_EQ(names(dir).size(), 1u); // only the temporary
    }
    // Dropping a PendingFile without a commit removes its temporary.
    EXPECT_TRUE(names(dir).empty());

    writeText(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir.path() / "a.txt");
    PendingFile file(dir / "a.txt");
    file.write("new", 3);
    // Reading a.txt still follows the link to victim until the commit renames the temporary over
    // the link itself.
    EXPECT_EQ(readText(dir / "a.txt"), "keep"); // nothing shows before the commit
    file.commit();
    EXPECT_EQ(readText(dir / "a.txt"), "new");
    // symlink_status does not follow links, so this shows that a.txt is now a regular file rather
    // than a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "a.txt")));
    EXPECT_EQ(readText(dir / "victim"), "keep");
    EXPECT_EQ(names(dir), (std::vector<std::string>{"a.txt", "victim"}));
}

TEST(PendingFile, APipeADeviceOrAFolderAtTheTargetIsRefusedAndLeftAsItWas) {
    TempFolder dir;
    ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.wav");
    std::vector<std::string> targets = {dir / "pipe.wav", dir / "folder.wav"};
    // A device node can be made only with privileges; renaming over one must never replace it.
    if (mknod((dir / "null.wav").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0)
        targets.push_back(dir / "null.wav");
    // Each refused target keeps its file type and, as the count after the loop checks, leaves no
    // temporary behind.
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const auto before = fs::symlink_status(target).type();
        EXPECT_THROW(PendingFile{target}, FileException);
        EXPECT_EQ(fs::symlink_status(target).type(), before);
    }
    EXPECT_EQ(names(dir).size(), targets.size()); // no temporary left either
}

TEST(PendingFile, CommitUnlessExistsKeepsWhatIsAlreadyThere) {
    TempFolder dir;
    writeText(dir / "key", "first");
    PendingFile late(dir / "key", 0600);
    late.write("second", 6);
    // With key already present, the new content is dropped, its temporary included, and false is
    // returned.
    EXPECT_FALSE(late.commitUnlessExists());
    EXPECT_EQ(readText(dir / "key"), "first");
    EXPECT_EQ(names(dir), std::vector<std::string>{"key"});

    PendingFile fresh(dir / "other", 0600);
    fresh.write("third", 5);
    EXPECT_TRUE(fresh.commitUnlessExists());
    EXPECT_EQ(readText(dir / "other"), "third");
    // Masking with perms::all keeps only the permission bits, so mode 0600 shows as owner read and
    // write alone.
    EXPECT_EQ(fs::status(dir.path() / "other").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(dir), (std::vector<std::string>{"key", "other"}));
}

TEST(PendingFile, OnlyTheLeftoversOfEndedRunsForTheSameFileAreRemoved) {
    TempFolder dir;
    const pid_t gone = goneProcess();
    const std::string longName = std::string(230, 'n') + ".wav";
    struct Case {
        std::string name;
        bool removed;
    };
    // Committing s.wav removes only regular files named as temporaries of s.wav for a process that
    // has ended. The current process's temporary, other targets' temporaries, other shapes of name
    // and, below, a folder with a matching name are all kept.
    const std::vector<Case> cases = {
        {temporaryName("s.wav", gone), true},
        {temporaryName("s.wav", gone, 0x12345678), true},
        {temporaryName("s.wav", getpid()), false},      // a run that is still going
        {temporaryName("s.wav.dsg", gone), false},      // another file's
        {temporaryName("t.wav", gone), false},          // another file's
        {".s.wav.part", false},                         // not our pattern
        {temporaryName("s.wav", gone) + ".bak", false}, // not our pattern
        {"." + std::string("s.wav.") + "0000zzzz-abcdef01.part", false},
    };
    for (const Case& c : cases)
        writeText(dir / c.name, "x");
    fs::create_directory(dir.path() / (temporaryName("s.wav", gone, 0x0000beef))); // not a file
    {
        PendingFile file(dir / "s.wav");
        file.write("new", 3);
        file.commit();
    }
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(dir.path() / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path() / temporaryName("s.wav", gone, 0x0000beef)));

    // A name too long to carry the suffix is shortened in its temporary, which stays its own.
    {
        PendingFile file(dir / longName);
        // 230 n characters plus .wav leave no room for the temporary's suffix within 255 bytes, so
        // the name part is cut, yet at least 100 of its n characters remain.
        const std::string temporary = fs::path(file.temporaryPath()).filename().string();
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_NE(temporary.find(std::string(100, 'n')), std::string::npos);
        writeText((dir.path() / temporary).string() + ".copy", "x"); // not our pattern
        // Keeps the temporary's name without its last 23 characters and appends the suffix
        // temporaryName gives an ended process for an empty name, less its first character.
        // Opening the same long target again must remove this leftover but not the .copy name.
        const std::string left =
            temporary.substr(0, temporary.size() - 23) + temporaryName("", gone).substr(1);
        writeText(dir / left, "x");
        PendingFile again(dir / longName);
        EXPECT_FALSE(fs::exists(dir.path() / left)) << left;
        EXPECT_TRUE(fs::exists(dir.path() / (temporary + ".copy")));
    }
}

TEST(TemporaryFiles, ASignalThatEndsTheProgramRemovesTheTemporariesButNotTheFinishedFiles) {
    TempFolder dir;
    // The child does the writing so that its exit through exitForSignal ends only the child. The
    // parent expects a normal exit with code 128 + SIGTERM, which is 143 where SIGTERM is 15, and
    // only the committed file left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Many come and go first: their places in the registry are taken again.
        for (int i = 0; i < 200; ++i) {
            PendingFile passing(dir / "passing");
            passing.write("x", 1);
        }
        PendingFile finished(dir / "finished.wav");
        finished.write("done", 4);
        finished.commit();
        // Two PendingFiles are still open when the signal exit comes, one of them never written;
        // both temporaries must be gone.
        PendingFile recording(dir / "s.wav");
        PendingFile signature(dir / "s.wav.dsg");
        recording.write("half", 4);
        exitForSignal(SIGTERM);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(names(dir), std::vector<std::string>{"finished.wav"});
}

TEST(PendingFile, ExportsThatFailLeaveTheOlderFileAsItWas) {
    KeyStoreHome home;
    SigningKey key;
    // Answers yes to whatever Open asks.
    struct YesAsker : Asker {
        int ask(int, const std::string&) override { return ANSWER_YES; }
    } yes;
    ASSERT_TRUE(key.Open(yes));
    std::vector<uint8_t> log;
    // Forty ten-byte records give 400 bytes of log data for the log exports.
    for (int i = 0; i < 40; ++i)
        log.insert(log.end(), {2, 8, 1, 2, 3, 4, static_cast<uint8_t>(i), 0, 0, 0});
    const DeviceLog deviceLog = DeviceLog::FromBytes(log);

    TempFolder dir;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"event log export",
         [&](const std::string& path) { exportEventLog(path, deviceLog.shown(EventFilter())); }},
        {"raw event log", [&](const std::string& path) { saveRawEventLog(path, deviceLog); }},
        {"public key", [&](const std::string& path) { key.ExportPublicKeyFile(path); }},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "out";
        writeText(path, "older");
        {
            // The limit lives in its own block so that it is lifted before the unlimited write
            // that follows.
            const FileSizeLimit limit(100);
            try {
                c.write(path);
                ADD_FAILURE() << c.what << " did not fail";
            } catch (const FileException& e) {
                // The failure must be reported as a write to the target path, not to the
                // temporary's name.
                EXPECT_EQ(e.operation(), FileException::Write) << c.what;
                EXPECT_EQ(e.path(), path) << c.what;
            }
        }
        // The older content and a lone out entry show that the failed temporary was removed
        // without replacing the target.
        EXPECT_EQ(readText(path), "older") << c.what;
        EXPECT_EQ(names(dir), std::vector<std::string>{"out"}) << c.what;
        c.write(path);
        // A file of more than 100 bytes once the limit is gone shows that it was the size limit
        // that made the first attempt fail.
        EXPECT_GT(fs::file_size(path), 100u) << c.what;
    }
}
