// korvelctl's device commands as a user runs them, against the virtual recorder.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include <gmock/gmock.h>

using namespace korvel;
using korvel::test::runTool;
using ::testing::HasSubstr;

namespace {

class KorvelctlTest : public test::KorvelctlFixture {};

} // namespace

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
    EXPECT_THAT(result.out, HasSubstr("Total memory, KB\t4 194 304\n"));
    EXPECT_THAT(result.out, HasSubstr("Battery\t"));
    EXPECT_THAT(result.out, HasSubstr("Charging\t"));
}

TEST_F(KorvelctlTest, InfoShowsIdentityTextsUpToTheirNulAndEscapesTheirControlCharacters) {
    options.model = std::string("001KR\x1b\x07\0", 8);
    options.firmware = std::string("V2.5.1\0\0", 8);
    startRecorder();
    const auto result = korvelctl({"info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Model\t001KR\\x1b\\x07\n"));
    EXPECT_THAT(result.out, HasSubstr("Firmware version\tV2.5.1\n"));
    EXPECT_EQ(result.out.find('\0'), std::string::npos);
}

TEST_F(KorvelctlTest, FailuresGoToStderrWithANonZeroExit) {
    auto none = korvelctl({"info"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_EQ(none.err, "No recorder found\n");

    startRecorder();
    recorder->addFault(sim::Fault::parse("silent:0x67"));
    auto broken = korvelctl({"info"});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_EQ(broken.err, "Device I/O error\n");
}

TEST_F(KorvelctlTest, PinCommandsUseTheDialogsMessages) {
    options.pin = 0x1234;
    startRecorder();
    EXPECT_NE(korvelctl({"info"}).exitCode, 0);
    EXPECT_EQ(korvelctl({"--pin", "1234", "info"}).exitCode, 0);
    EXPECT_EQ(korvelctl({"pin", "check", "1234"}).exitCode, 0);
    EXPECT_NE(korvelctl({"pin", "check", "4321"}).exitCode, 0);
    // The global --pin follows the same rules as the PIN fields, before the recorder is asked.
    recorder->clearRequests();
    for (const char* pin : {"123456789", "12a4", "-1234", " 1234"}) {
        const auto refused = korvelctl({"--pin", pin, "info"});
        EXPECT_NE(refused.exitCode, 0) << pin;
        EXPECT_THAT(refused.err, HasSubstr("--pin: a PIN-code is up to 8 digits")) << pin;
    }
    EXPECT_TRUE(recorder->requests().empty());

    const auto mismatch = korvelctl({"pin", "change", "1234", "5678", "--confirm", "05678"});
    EXPECT_EQ(mismatch.err, "New PIN-code and confirmation mismatch\n");
    const auto wrong = korvelctl({"--pin", "1234", "pin", "change", "1111", "5678"});
    EXPECT_EQ(wrong.err, "Invalid current PIN-code\n");
    EXPECT_EQ(recorder->pin(), 0x1234u);

    const auto changed = korvelctl({"pin", "change", "1234", ""});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(recorder->pin(), 0u);
    EXPECT_EQ(korvelctl({"info"}).exitCode, 0);
}

TEST_F(KorvelctlTest, PortsListsNamedPortsFirst) {
    const auto result = korvelctl({"ports"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, options.linkPath.string() + "\t(named)\n");
}
