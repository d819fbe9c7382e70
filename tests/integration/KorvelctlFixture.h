// A virtual recorder and korvelctl run as a user runs it, looking only at that recorder.
#pragma once

#include "RecorderFixture.h"
#include "ToolProcess.h"

#include <cstdlib>

namespace korvel::test {

class KorvelctlFixture : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        // Never look at the machine's own serial ports and volumes.
        ::setenv("KORVEL_SYSTEM_ROOT", (folder / "empty-system").c_str(), 1);
        ::unsetenv("KORVEL_PORTS");
        ::unsetenv("KORVEL_MEDIA_ROOTS");
    }
    void TearDown() override {
        ::unsetenv("KORVEL_SYSTEM_ROOT");
        RecorderFixture::TearDown();
    }
    // korvelctl with --port and --media-root of the recorder in front of the arguments.
    ToolResult korvelctl(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(),
                    {"--port", options.linkPath.string(), "--media-root", options.mediaRoot.string()});
        return runTool(KORVELCTL_PATH, args, input);
    }
};

} // namespace korvel::test
