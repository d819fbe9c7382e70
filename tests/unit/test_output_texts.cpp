// Texts from outside printed where they cannot be misread, and trace lines that always end.
#include "app/EscapedText.h"
#include "app/Trace.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace korvel;

TEST(EscapedText, ControlCharactersAndBrokenBytesBecomeEscapes) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"REC00001.WAV", "REC00001.WAV"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x1b]0;title\x07rest", "\\x1b]0;title\\x07rest"}, // would set the terminal's title
        {std::string("cut\0here", 8), "cut\\x00here"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xC2\x9B"
         "31m",
         "c1 \\u009b31m"},                // the one-character CSI
        {"back\\slash", "back\\\\slash"}, // so that "\t" in a name stays apart from a tab
        {"broken \xFF\xC3", "broken \\xff\\xc3"},
        {"\xD0\x97\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C \xE2\x82\xAC",
         "\xD0\x97\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C \xE2\x82\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeControlCharacters(c.text), c.shown) << c.shown;
}

TEST(Trace, EveryTraceIsOneWholeLineAndOnlyWhileAsked) {
    ::unsetenv("KORVEL_TRACE");
    testing::internal::CaptureStderr();
    trace("not shown\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ::setenv("KORVEL_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    trace("time service: %s, HTTP status %ld", "timeout", 0L);
    trace("try open\n");
    trace("%s", std::string(5000, 'x').c_str());
    trace("%s", "");
    const std::string lines = testing::internal::GetCapturedStderr();
    ::unsetenv("KORVEL_TRACE");
    EXPECT_EQ(lines, "time service: timeout, HTTP status 0\ntry open\n" + std::string(2047, 'x') + "\n\n");
}
