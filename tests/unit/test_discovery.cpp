/*
 * Tests how a recorder is found and checked. CheckIdentity turns a 20-byte identity block into
 * model, version, serial and capability bits. Open tries candidate ports through a config-supplied
 * opener and keeps the first one whose identity is accepted. listCandidatePorts, listVolumes and
 * FindDrive read fake proc, sys and dev trees that TreeFixture builds in a per-test temporary
 * folder; each tree must be built before the call that reads it. The permission tests check which
 * candidate ports are reported as denied and the hint text built from them.
 */
#include "FakeSerialPort.h"
#include "device/Device.h"
#include "device/PortPermission.h"
#include "platform/PortEnumerator.h"
#include "platform/VolumeFinder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Builds the identity block: 8 model bytes, 8 version bytes, then serial and status as
// little-endian 16-bit values, so serial 417 (0x1A1) becomes bytes 0xA1, 0x01. memcpy always
// copies 8 bytes from each text, so callers must pass literals at least 8 bytes long.
DeviceIdentity identity(const char* model, const char* version, uint16_t serial, uint16_t status = 0) {
    DeviceIdentity id{};
    std::memcpy(id.data(), model, 8);
    std::memcpy(id.data() + 8, version, 8);
    id[16] = uint8_t(serial);
    id[17] = uint8_t(serial >> 8);
    id[18] = uint8_t(status);
    id[19] = uint8_t(status >> 8);
    return id;
}

// A fresh folder per test for fake /proc, /sys and /dev trees.
struct TreeFixture : ::testing::Test {
    // Named after the running test, so each test gets its own tree.
    fs::path root;
    void SetUp() override {
        root =
            fs::path(::testing::TempDir()) /
            ("korvel_tree_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes anything a previous run left under the same name before the tree is built.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& file, const std::string& text) {
        // Creates any missing parent folders, so a test can write a deep sysfs path in one call.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void link(const fs::path& at, const fs::path& target) {
        fs::create_directories(at.parent_path());
        fs::create_symlink(target, at);
    }
    // A serial port of the system tree and the driver that serves it.
    void tty(const std::string& name, const std::string& driver) {
        // The link target is relative, like a sysfs driver link. The candidate-port test expects
        // its last component to come back as the port's driver name.
        link(root / "sys/class/tty" / name / "device/driver", "../../../bus/usb/drivers/" + driver);
    }
    SystemRoots roots() const {
        // The order must match SystemRoots: proc, then sys, then dev.
        return {(root / "proc").string(), (root / "sys").string(), (root / "dev").string()};
    }
};

} // namespace

TEST(CheckIdentity, AcceptsServedModelsAndVersionShapes) {
    struct Case {
        const char* model;
        const char* version;
        bool accepted;
    };
    // Only the first five model characters decide acceptance, so "001KRxyz" passes and "001KXVL2"
    // fails. A version passes when either of its two separators is a dot. Two dashes or blanks
    // fail.
    const Case cases[] = {
        {"001KRVL2", "V2.05.01", true},  {"001KRxyz", "V2.05.01", true}, // only five characters count
        {"001KXVL2", "V2.05.01", false}, {"001KRVL2", "V2.05-01", true}, // a dot as first separator is enough
        {"001KRVL2", "V2-05.01", true},  {"001KRVL2", "V2-05-01", false}, {"001KRVL2", "        ", false},
    };
    for (const auto& c : cases) {
        Device device;
        device.setIdentity(identity(c.model, c.version, 7));
        EXPECT_EQ(device.CheckIdentity(), c.accepted) << c.model << " " << c.version;
        if (c.accepted) {
            // The label is the same for every accepted model: a fixed prefix plus the serial
            // padded to five digits, so serial 7 gives KRVL2_00007.
            EXPECT_EQ(device.volumeLabel(), "KRVL2_00007");
            EXPECT_EQ(device.firmwareVersion(), c.version);
            EXPECT_TRUE(device.capabilities() & CAP_WATERMARK);
        } else {
            // A rejected identity leaves no capability bits set.
            EXPECT_EQ(device.capabilities(), 0u);
        }
    }
}

TEST(CheckIdentity, TextsEndAtTheirFirstNul) {
    Device device;
    // The model stops at the NUL after "001KR", and the version stops after "V2.5.1". The
    // shortened version is still accepted.
    device.setIdentity(identity("001KR\0V2", "V2.5.1\0x", 7));
    ASSERT_TRUE(device.CheckIdentity());
    EXPECT_EQ(device.model(), "001KR");
    EXPECT_EQ(device.firmwareVersion(), "V2.5.1");
    // A model that starts with NUL reads back as empty. model() is not preceded by another
    // CheckIdentity here.
    device.setIdentity(identity("\0\0\0\0\0\0\0\0", "V2.05.01", 7));
    EXPECT_EQ(device.model(), "");
}

TEST(CheckIdentity, FirmwareVersionDecidesTheOtherCapabilities) {
    struct Case {
        const char* version;
        uint32_t bits;
    };
    // Each mask is compared whole, so a bit appearing too early or too late fails. 0x10 is present
    // even below V2.00.00, and V3.00.00 gains no bits over V2.10.00.
    for (const Case c : {Case{"V1.99.99", 0x10}, Case{"V2.00.00", 0x11}, Case{"V2.03.00", 0x19},
                         Case{"V2.05.01", 0x1D}, Case{"V2.10.00", 0x1F}, Case{"V3.00.00", 0x1F}}) {
        Device device;
        device.setIdentity(identity("001KRVL2", c.version, 1));
        ASSERT_TRUE(device.CheckIdentity());
        EXPECT_EQ(device.capabilities(), c.bits) << c.version;
    }
}

TEST(Open, ProbesCandidatesInOrderAndKeepsTheFirstRecorder) {
    std::map<std::string, std::shared_ptr<test::FakePortState>> ports;
    const auto answer = [&](const std::string& path, const DeviceIdentity& id) {
        auto state = std::make_shared<test::FakePortState>();
        // Status 0x00 and a 20-byte length, followed by the identity itself.
        state->queueReplyHeader(0x00, 20);
        state->queue(std::vector<uint8_t>(id.begin(), id.end()));
        ports[path] = state;
    };
    answer("/dev/other", identity("ABCDEFGH", "V2.05.01", 1));
    answer("/dev/first", identity("001KRVL2", "V2.05.01", 417));
    answer("/dev/second", identity("001KRVL2", "V2.05.01", 418));
    // This port opens but never replies, so its probe must end by timeout.
    ports["/dev/silent"] = std::make_shared<test::FakePortState>();

    DeviceConfig config;
    // Roots that do not exist, so namedPorts are the only candidates.
    config.roots = {"/nonexistent", "/nonexistent", "/nonexistent"};
    config.namedPorts = {"/dev/missing", "/dev/held",  "/dev/silent",
                         "/dev/other",   "/dev/first", "/dev/second"};
    // Paths missing from the map return no port. The second field is true only for /dev/held, and
    // Open later reports that port through portsInUse.
    config.openPort = [&](const std::string& path) -> PortOpening {
        const auto it = ports.find(path);
        if (it == ports.end())
            return {nullptr, path == "/dev/held"};
        return {std::make_unique<test::FakeSerialPort>(it->second)};
    };
    Device device(config);
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.portPath(), "/dev/first");
    EXPECT_EQ(device.serialNumber(), 417);
    EXPECT_EQ(device.portsInUse(), std::vector<std::string>{"/dev/held"});
    EXPECT_TRUE(ports["/dev/silent"]->closed);
    // /dev/other answered with a rejected model and was closed. /dev/second was never written to,
    // so probing stopped at the first accepted recorder.
    EXPECT_TRUE(ports["/dev/other"]->closed);
    EXPECT_FALSE(ports["/dev/first"]->closed);
    EXPECT_TRUE(ports["/dev/second"]->written.empty());
    // Probed at 250 ms, kept at 1000 ms.
    const auto& timeouts = ports["/dev/first"]->timeouts;
    // Exactly two timeout settings on the kept port: the probe values first, then the longer ones.
    ASSERT_EQ(timeouts.size(), 2u);
    EXPECT_EQ(timeouts[0].readTotalMs, 250);
    EXPECT_EQ(timeouts[0].intervalMs, 250);
    EXPECT_EQ(timeouts[0].writeTotalMs, 250);
    EXPECT_EQ(timeouts[1].readTotalMs, 1000);
    EXPECT_EQ(ports["/dev/silent"]->timeouts.at(0).readTotalMs, 250);
}

// ttyACM1 is created before ttyACM0 yet comes after it, so the order comes from sorting names, not
// from creation order. ttyS0 and the driverless tty1 are left out, which leaves the named port
// plus three modem ports.
TEST_F(TreeFixture, CandidatePortsAreNamedOnesThenModemDriversInNameOrder) {
    tty("ttyACM1", "cdc_acm");
    tty("ttyACM0", "cdc_acm");
    tty("ttyUSB0", "\\Device\\UsbSer000");
    tty("ttyS0", "serial8250");
    fs::create_directories(root / "sys/class/tty/tty1"); // no driver at all

    const auto ports = listCandidatePorts(roots(), {"/tmp/named"});
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].path, "/tmp/named");
    // Detected ports are rebuilt under the dev root from the tty name.
    EXPECT_EQ(ports[1].path, (root / "dev/ttyACM0").string());
    EXPECT_EQ(ports[1].driver, "cdc_acm");
    EXPECT_EQ(ports[2].path, (root / "dev/ttyACM1").string());
    EXPECT_EQ(ports[3].path, (root / "dev/ttyUSB0").string());
}

TEST_F(TreeFixture, VolumesFromMountinfoLabelsAndRemovableFlags) {
    // sdb: a USB stick (removable through its parent disk); sda2: a fixed disk; mmcblk0p1: removable flag.
    const fs::path usbDisk = root / "sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/host6/block/sdb";
    write(usbDisk / "removable", "0\n");
    write(usbDisk / "sdb1/partition", "1\n");
    link(root / "sys/class/block/sdb1", usbDisk / "sdb1");
    const fs::path fixed = root / "sys/devices/pci0000:00/ata1/block/sda";
    write(fixed / "removable", "0\n");
    write(fixed / "sda2/partition", "2\n");
    link(root / "sys/class/block/sda2", fixed / "sda2");
    const fs::path card = root / "sys/devices/platform/mmc/block/mmcblk0";
    write(card / "removable", "1\n");
    write(card / "mmcblk0p1/partition", "1\n");
    link(root / "sys/class/block/mmcblk0p1", card / "mmcblk0p1");

    // Volume labels come from by-label links. The escaped \x20 in the last link name must come
    // back as a space in "My Disk".
    link(root / "dev/disk/by-label/KRVL2_00417", "../../sdb1");
    link(root / "dev/disk/by-label/krvl2_00418", "../../mmcblk0p1");
    link(root / "dev/disk/by-label/My\\x20Disk", "../../sda2");
    // The mount point escapes a space as \040 and must be unescaped. The proc mount and the
    // garbage line yield no volume, so three remain in mountinfo order.
    write(root / "proc/self/mountinfo",
          "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
          "40 22 8:17 / /media/user/KRVL2\\04000417 rw,nosuid shared:9 - vfat /dev/sdb1 rw,uid=1000\n"
          "41 22 179:1 / /media/card rw - vfat /dev/mmcblk0p1 rw\n"
          "42 22 0:5 / /proc rw - proc proc rw\n"
          "garbage line\n");

    const auto volumes = listVolumes(roots(), {});
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].label, "My Disk");
    EXPECT_FALSE(volumes[0].removable);
    EXPECT_EQ(volumes[1].label, "KRVL2_00417");
    EXPECT_EQ(volumes[1].root, "/media/user/KRVL2 00417");
    EXPECT_TRUE(volumes[1].removable);
    EXPECT_EQ(volumes[2].label, "krvl2_00418");
    EXPECT_TRUE(volumes[2].removable);
}

TEST_F(TreeFixture, FindDriveWantsTheExactLabelOnARemovableVolume) {
    // Near misses: the same serial in lower case, the label wrapped in a dot and a tilde, and
    // another serial.
    fs::create_directories(root / "media/krvl2_00417");
    fs::create_directories(root / "media/.KRVL2_00417~");
    fs::create_directories(root / "media/KRVL2_00418");
    auto state = std::make_shared<test::FakePortState>();
    DeviceConfig config;
    config.roots = roots();
    config.mediaRoots = {(root / "media").string()};
    Device device(config);
    device.setIdentity(identity("001KRVL2", "V2.05.01", 417));
    ASSERT_TRUE(device.CheckIdentity());
    // Before any port is attached, FindDrive fails.
    EXPECT_FALSE(device.FindDrive()) << "no link, no drive";

    device.attachPort(std::make_unique<test::FakeSerialPort>(state));
    // Matching is case-sensitive, so krvl2_00417 is not taken.
    EXPECT_FALSE(device.FindDrive()) << "letter case differs";
    fs::create_directories(root / "media/KRVL2_00417");
    // A successful find must clear the pending-remount flag.
    device.setRemountPending(true);
    EXPECT_TRUE(device.FindDrive());
    EXPECT_EQ(device.driveRoot(), (root / "media/KRVL2_00417").string());
    EXPECT_FALSE(device.remountPending());
    // Closing the device drops the found drive.
    device.Close();
    EXPECT_FALSE(device.hasDrive());
}

TEST_F(TreeFixture, PortsTheUserMayNotOpenAreNamedInTheHint) {
    tty("ttyACM0", "cdc_acm");
    tty("ttyACM1", "cdc_acm");
    tty("ttyS0", "serial8250");
    const std::string acm0 = (root / "dev/ttyACM0").string();
    const std::string acm1 = (root / "dev/ttyACM1").string();
    struct Case {
        const char* what;
        std::map<std::string, PortAccess> access; // any other port: unavailable
        std::vector<std::string> denied;
    };
    const Case cases[] = {
        {"every port may be opened", {{acm0, PortAccess::Allowed}, {acm1, PortAccess::Allowed}}, {}},
        {"one modem port denied", {{acm0, PortAccess::NoPermission}, {acm1, PortAccess::Allowed}}, {acm0}},
        {"a named port and a modem port denied",
         {{"/tmp/named", PortAccess::NoPermission}, {acm1, PortAccess::NoPermission}},
         {"/tmp/named", acm1}},
        {"a port that is not a modem's is never looked at",
         {{(root / "dev/ttyS0").string(), PortAccess::NoPermission}},
         {}},
    };
    for (const Case& c : cases) {
        DeviceConfig config;
        config.roots = roots();
        config.namedPorts = {"/tmp/named"};
        // Captures c by reference. That is sound because portsWithoutPermission runs within the
        // same loop pass.
        config.portAccess = [&c](const std::string& path) {
            const auto it = c.access.find(path);
            return it == c.access.end() ? PortAccess::Unavailable : it->second;
        };
        // Only NoPermission counts as denied; Unavailable ports are left out. Named ports come
        // before modem ports, in the same order as the candidate list.
        EXPECT_EQ(portsWithoutPermission(config), c.denied) << c.what;
    }

    EXPECT_EQ(portPermissionHint({}), "");
    EXPECT_EQ(portPermissionHint({acm0}), "No permission to open " + acm0 +
                                              ": join the dialout group or install the udev rule from "
                                              "packaging/udev (see README)");
    // The translated template gets the comma-joined ports in its first %s only, and the second %s
    // stays as literal text.
    EXPECT_EQ(portPermissionHint({"/dev/a", "/dev/b"}, "%s, %s!"), "/dev/a, /dev/b, %s!")
        << "a translation fills in the ports once, whatever else it holds";
}

TEST_F(TreeFixture, PortAccessIsAskedOfTheSystemWithoutOpeningThePort) {
    const fs::path port = root / "ttyACM0";
    // An empty regular file is enough, because systemPortAccess only checks the path and never
    // opens it.
    write(port, "");
    EXPECT_EQ(systemPortAccess(port.string()), PortAccess::Allowed);
    EXPECT_EQ(systemPortAccess((root / "missing").string()), PortAccess::Unavailable);
    // Clears every permission bit. A nonexistent path gives Unavailable instead.
    fs::permissions(port, fs::perms::none);
    // Root may read and write anything; anyone else is refused.
    EXPECT_EQ(systemPortAccess(port.string()),
              ::geteuid() == 0 ? PortAccess::Allowed : PortAccess::NoPermission);
}
