// One program per machine: the lock file in the temporary folder.
#include "app/SingleInstance.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvel;
namespace fs = std::filesystem;

namespace {
// mkdtemp replaces the Xs in the buffer itself, and that buffer becomes the returned path. The
// tests cannot continue without the folder, so failure aborts.
fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvel-instance-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}
} // namespace

// The first instance holds the lock until the end of the inner block. Both another process and a
// second object in the same process must see it as held; after the block, the lock can be taken
// again.
TEST(SingleInstance, ASecondInstanceIsRefusedUntilTheFirstEnds) {
    const fs::path folder = freshFolder();
    {
        SingleInstance first(folder);
        ASSERT_EQ(first.state(), SingleInstance::State::Acquired);
        // The lock file name is fixed, so separate runs in the same folder compete for the same
        // file.
        EXPECT_EQ(first.lockPath().filename().string(), "korvel-5B6EF57B-3E2C-4d39-848C-FC2AEE770002.lock");

        // Another process sees the lock as held.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SingleInstance second(folder);
            // _exit ends the child without running the test framework's exit handling; the status
            // carries the result to the parent.
            _exit(second.state() == SingleInstance::State::HeldElsewhere ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        SingleInstance sameProcess(folder);
        EXPECT_EQ(sameProcess.state(), SingleInstance::State::HeldElsewhere);
    }
    SingleInstance afterwards(folder);
    EXPECT_EQ(afterwards.state(), SingleInstance::State::Acquired);
    fs::remove_all(folder);
}

// A folder that does not exist gives Unavailable rather than an error or crash.
TEST(SingleInstance, AFolderWithoutRoomForTheLockDoesNotStopTheProgram) {
    const fs::path folder = freshFolder();
    SingleInstance missing(folder / "gone");
    EXPECT_EQ(missing.state(), SingleInstance::State::Unavailable);
    fs::remove_all(folder);
}
