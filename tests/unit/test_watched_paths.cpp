// Which changes beside the named ports and in the media roots count as a device change.
#include "platform/WatchedPaths.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace korvel;
namespace fs = std::filesystem;

TEST(WatchedPaths, OnlyThePortsAndTheVolumeFoldersThemselvesCount) {
    // All state lives under one folder in the test temp directory, which is cleared before and
    // after the run.
    const fs::path root = fs::path(::testing::TempDir()) / "korvel_watched_paths";
    const fs::path ports = root / "ports";
    const fs::path media = root / "media";
    const fs::path port = ports / "recorder";
    const auto touch = [](const fs::path& file) { std::ofstream(file) << "x"; };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool counts;
    };
    // The cases run in order, and each builds on what the earlier ones left behind. For example,
    // the rename needs the volume folder made two cases earlier.
    const Case cases[] = {
        {"a file made beside the port", [&] { touch(ports / "other"); }, false},
        {"that file removed", [&] { fs::remove(ports / "other"); }, false},
        {"the port appears", [&] { fs::create_symlink("/dev/null", port); }, true},
        {"a file written in the folder the port leads to", [&] { touch(root / "beside"); }, false},
        {"the port re-made to another terminal",
         [&] { fs::remove(port), fs::create_symlink("/dev/zero", port); }, true},
        {"the port goes", [&] { fs::remove(port); }, true},
        {"a plain file in the media root", [&] { touch(media / "notes.txt"); }, false},
        {"a hidden folder in the media root", [&] { fs::create_directory(media / ".trash"); }, false},
        {"a volume folder appears", [&] { fs::create_directory(media / "KRVL2_00417"); }, true},
        {"a recording written on the volume", [&] { touch(media / "KRVL2_00417" / "a.wav"); }, false},
        {"the volume renamed", [&] { fs::rename(media / "KRVL2_00417", media / "KRVL2_00418"); }, true},
        {"the volume goes", [&] { fs::remove_all(media / "KRVL2_00418"); }, true},
        {"the media root goes", [&] { fs::remove_all(media); }, false},
    };
    fs::remove_all(root);
    fs::create_directories(ports);
    fs::create_directories(media);
    // Watches one port path and one media root. Only the port itself and the folders directly in
    // the root count, not hidden folders, plain files, files inside a volume, or the removal of
    // the root itself.
    WatchedPaths paths({port.string()}, {media.string()});
    EXPECT_FALSE(paths.changed()) << "nothing happened yet";
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(paths.changed(), c.counts) << c.what;
        // changed() reports only what happened since the previous call, so asking twice in a row
        // gives false.
        EXPECT_FALSE(paths.changed()) << c.what << ", looked at twice";
    }
    fs::remove_all(root);
}
