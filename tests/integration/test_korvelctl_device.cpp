// korvelctl's device commands as a user runs them, against the virtual recorder.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace korvel;
using korvel::test::runTool;
using ::testing::HasSubstr;

namespace {

// Adds nothing to the shared fixture. Each test starts its own recorder, or leaves it unstarted
// when it checks behaviour with no recorder.
class KorvelctlTest : public test::KorvelctlFixture {};

} // namespace

// Runs the recorder as a separate simulator executable instead of in-process. It waits for the
// "ready" line so that korvelctl does not query the link before it exists.
TEST_F(KorvelctlTest, InfoAgainstTheVirtualRecorderExecutable) {
    test::BackgroundTool sim(KORVEL_SIM_PATH,
                             {"--link", options.linkPath.string(), "--media-root", options.mediaRoot.string(),
                              "--serial", "417", "--firmware", "V2.05.01"});
    ASSERT_THAT(sim.firstLine(), HasSubstr("ready"));
    const auto result = korvelctl({"info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Serial number\t417\n"));
    EXPECT_THAT(result.out, HasSubstr("Firmware version\tV2.05.01\n"));
    EXPECT_THAT(result.out, HasSubstr("Volume label\tKRVL2_00417\n"));
    EXPECT_THAT(result.out, HasSubstr("Volume root\t" + (options.mediaRoot / "KRVL2_00417").string() + "\n"));
    // Memory is printed in KB with spaces between thousands groups, so 4194304 appears as "4 194
    // 304".
    EXPECT_THAT(result.out, HasSubstr("Total memory, KB\t4 194 304\n"));
    // Battery and charging depend on the simulator's state, so only their labels are checked.
    EXPECT_THAT(result.out, HasSubstr("Battery\t"));
    EXPECT_THAT(result.out, HasSubstr("Charging\t"));
}

TEST_F(KorvelctlTest, InfoShowsIdentityTextsUpToTheirNulAndEscapesTheirControlCharacters) {
    // The model is eight bytes holding ESC, BEL and a NUL. Output stops at the NUL and shows the
    // control bytes as \x escapes.
    options.model = std::string("001KR\x1b\x07\0", 8);
    // The firmware text is padded with two NULs, and those must not appear after "V2.5.1".
    options.firmware = std::string("V2.5.1\0\0", 8);
    startRecorder();
    const auto result = korvelctl({"info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Model\t001KR\\x1b\\x07\n"));
    EXPECT_THAT(result.out, HasSubstr("Firmware version\tV2.5.1\n"));
    EXPECT_EQ(result.out.find('\0'), std::string::npos);
}

TEST_F(KorvelctlTest, FailuresGoToStderrWithANonZeroExit) {
    // No recorder has been started, so the lookup finds nothing.
    auto none = korvelctl({"info"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_EQ(none.err, "No recorder found\n");

    startRecorder();
    // With this fault added, info fails with the generic I/O message rather than a specific one.
    recorder->addFault(sim::Fault::parse("silent:0x67"));
    auto broken = korvelctl({"info"});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_EQ(broken.err, "Device I/O error\n");
}

TEST_F(KorvelctlTest, PinCommandsUseTheDialogsMessages) {
    // The PIN is stored with one decimal digit per hex nibble: typing "1234" matches 0x1234.
    options.pin = 0x1234;
    startRecorder();
    // Without --pin, a PIN-protected recorder refuses info.
    EXPECT_NE(korvelctl({"info"}).exitCode, 0);
    EXPECT_EQ(korvelctl({"--pin", "1234", "info"}).exitCode, 0);
    EXPECT_EQ(korvelctl({"pin", "check", "1234"}).exitCode, 0);
    EXPECT_NE(korvelctl({"pin", "check", "4321"}).exitCode, 0);
    // The global --pin follows the same rules as the PIN fields, before the recorder is asked.
    recorder->clearRequests();
    // The cases are nine digits, a letter, a sign and a leading space. All are rejected locally,
    // which the empty request list afterwards confirms.
    for (const char* pin : {"123456789", "12a4", "-1234", " 1234"}) {
        const auto refused = korvelctl({"--pin", pin, "info"});
        EXPECT_NE(refused.exitCode, 0) << pin;
        EXPECT_THAT(refused.err, HasSubstr("--pin: a PIN-code is up to 8 digits")) << pin;
    }
    EXPECT_TRUE(recorder->requests().empty());

    // The digits are compared as text: "05678" does not match "5678", even though both have the
    // same number value.
    const auto mismatch = korvelctl({"pin", "change", "1234", "5678", "--confirm", "05678"});
    EXPECT_EQ(mismatch.err, "New PIN-code and confirmation mismatch\n");
    // The global --pin opens the session, but the current PIN given to the command is wrong, so
    // the stored PIN must stay 0x1234.
    const auto wrong = korvelctl({"--pin", "1234", "pin", "change", "1111", "5678"});
    EXPECT_EQ(wrong.err, "Invalid current PIN-code\n");
    EXPECT_EQ(recorder->pin(), 0x1234u);

    // An empty new PIN clears protection to 0, after which info works without --pin.
    const auto changed = korvelctl({"pin", "change", "1234", ""});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(recorder->pin(), 0u);
    EXPECT_EQ(korvelctl({"info"}).exitCode, 0);
}

TEST_F(KorvelctlTest, PortsListsNamedPortsFirst) {
    // This works without a recorder: the configured link path is listed first, tagged "(named)".
    const auto result = korvelctl({"ports"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, options.linkPath.string() + "\t(named)\n");
}

TEST_F(KorvelctlTest, APortHeldByAnotherProgramIsNamedAndNotTouched) {
    startRecorder();
    // An in-process Device keeps the port open, the way the GUI does while connected.
    auto window = std::make_unique<Device>(config()); // as the program's window holds it while connected
    ASSERT_TRUE(window->Open());
    recorder->clearRequests();
    // Both commands must stop at the busy port with exit code 1. They must send no request and
    // must leave the holder's session working.
    for (const char* command : {"info", "settings"}) {
        const auto result = korvelctl({command});
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.err,
                  "The recorder's port " + options.linkPath.string() + " is in use by another program\n");
    }
    EXPECT_TRUE(recorder->requests().empty());
    EXPECT_NO_THROW(window->ReadStatus());

    // Releasing the holder frees the port for korvelctl again.
    window.reset();
    const auto freed = korvelctl({"info"});
    EXPECT_EQ(freed.exitCode, 0) << freed.err;
}

TEST_F(KorvelctlTest, APortTheUserMayNotOpenIsPointedOut) {
    // Root may open anything: then korvelctl runs as an ordinary user, as a recorder's owner would.
    const std::string setpriv = "/usr/bin/setpriv";
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::access(setpriv.c_str(), X_OK) != 0)
        GTEST_SKIP() << "running as root without setpriv to become an ordinary user";
    // Prepends the port and media root. When running as root, it goes through setpriv as uid/gid
    // 65534 with no groups so that file permissions actually apply.
    const auto asUser = [&](std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--port", options.linkPath.string(), "--media-root", options.mediaRoot.string()});
        if (!asRoot)
            return runTool(KORVELCTL_PATH, args);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", KORVELCTL_PATH});
        return runTool(setpriv, args);
    };
    // The system tree (KORVEL_SYSTEM_ROOT) holds one USB modem port, owned by root.
    namespace fs = std::filesystem;
    // This tree holds one USB modem port. The driver link to cdc_acm is what makes ttyACM0 appear
    // in the port list.
    const fs::path system = folder / "empty-system";
    fs::create_directories(system / "sys/class/tty/ttyACM0/device");
    fs::create_symlink("../../../bus/usb/drivers/cdc_acm", system / "sys/class/tty/ttyACM0/device/driver");
    fs::create_directories(system / "dev");
    const fs::path port = system / "dev/ttyACM0";
    // The port node is an empty regular file whose mode each case changes.
    std::ofstream(port).close();
    // The test folder is opened for reading and traversal so that the unprivileged user can reach
    // the port.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Every ancestor must let others traverse it. Otherwise the ordinary user cannot reach the
    // port, and the test is skipped.
    for (fs::path above = folder.parent_path(); asRoot && above != above.root_path();
         above = above.parent_path())
        if ((fs::status(above).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << above << " is closed to an ordinary user";
    const std::string hint =
        "No permission to open " + port.string() +
        ": join the dialout group or install the udev rule from packaging/udev (see README)\n";
    struct Case {
        fs::perms mode;
        std::string portRow;
        std::string portsErr;
        std::string infoErr;
    };
    // With owner-only read/write, the port is listed as "no permission" and both commands print
    // the dialout/udev hint. With all permissions it opens, is not a recorder, and no hint
    // appears.
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, "\tcdc_acm\tno permission\n", hint,
         "No recorder found\n" + hint},
        {fs::perms::all, "\tcdc_acm\n", "", "No recorder found\n"}, // open to all: not a recorder, no hint
    };
    for (const Case& c : cases) {
        fs::permissions(port, c.mode);
        const auto ports = asUser({"ports"});
        EXPECT_EQ(ports.exitCode, 0) << ports.err;
        // The named link always comes before the discovered port.
        EXPECT_EQ(ports.out, options.linkPath.string() + "\t(named)\n" + port.string() + c.portRow);
        EXPECT_EQ(ports.err, c.portsErr);
        const auto info = asUser({"info"});
        EXPECT_NE(info.exitCode, 0);
        EXPECT_EQ(info.err, c.infoErr);
    }
}
