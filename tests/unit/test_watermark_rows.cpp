// The fragment rows built from the runs of a scan, and the position texts.
#include "analysis/FragmentRows.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Builds a run covering [begin, end) with time 0, the eight-character tag and a number that
// defaults to 3. With time 0 the info text is the fixed string checked in
// RunRowsCarryTimeTagAndNumber.
WatermarkRun run(uint32_t begin, uint32_t end, uint16_t number = 3) {
    WatermarkRun r;
    r.begin = begin;
    r.end = end;
    r.time = 0;
    r.number = number;
    r.tag = {'K', 'V', 'R', '2', '_', '6', '6', '1'};
    return r;
}

// Block size passed to fragmentRows. The gap limits in the cases below are multiples of it: four
// blocks for a leading gap, and one block past the ring start for a wrap.
constexpr uint32_t BLOCK = 2048;

} // namespace

// With a null run array and a count of 0, the whole data length becomes a single "not found" row.
// A loop start of 700 does not change that text.
TEST(FragmentRows, NoRunIsOneRowOverTheData) {
    const auto rows = fragmentRows(nullptr, 0, 50000, BLOCK, 700);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].begin, 0u);
    EXPECT_EQ(rows[0].end, 50000u);
    EXPECT_EQ(rows[0].info, "Watermarks not found");
}

// The run covers all 4096 bytes, so there is neither a leading gap nor a trailing row. The only
// row is the run, whose info joins the time, the quoted tag and the number with ", ".
TEST(FragmentRows, RunRowsCarryTimeTagAndNumber) {
    const WatermarkRun runs[] = {run(0, 4096, 12)};
    const auto rows = fragmentRows(runs, 1, 4096, BLOCK, -1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].info, "01/01/70 00:00:00, \"KVR2_661\", 12");
}

// Each case puts one three-block run at `begin`. When `prev` is nonzero, a run ending at `prev`
// comes first. The table pins the rules. A loop start of -1 always gives a missing gap. A leading
// gap of four blocks or more is missing. A shorter leading gap says "Begin" when the ring starts
// at 0 and "Continue" otherwise. A later gap is a wrap while the earlier run ends within one block
// past loopStart: 9000 + 2048 = 11048 is a wrap, 11049 is not.
TEST(FragmentRows, GapsAreNamedByWhereTheyLieInALoop) {
    const struct {
        const char* what;
        int32_t loopStart;
        uint32_t prev; // end of the run before the gap, 0 for a gap at the start
        uint32_t begin;
        const char* text;
    } cases[] = {
        {"not a loop recording", -1, 0, 100, "Watermarks not found"},
        {"not a loop recording, later gap", -1, 4000, 5000, "Watermarks not found"},
        {"four blocks or more is a loss", 0, 0, 4 * BLOCK, "Watermarks not found"},
        {"just under four blocks", 0, 0, 4 * BLOCK - 1, "Begin of record loop"},
        {"start of a loop whose ring begins at 0", 0, 0, 2048, "Begin of record loop"},
        {"start of a loop whose ring begins later", 9000, 0, 2048, "Continue of record loop"},
        {"the wrap of the ring", 9000, 10000, 11000, "Begin of record loop"},
        {"the wrap, at the limit", 9000, 9000 + BLOCK, 11500, "Begin of record loop"},
        {"beyond a block after the ring start", 9000, 9001 + BLOCK, 11500, "Watermarks not found"},
        {"before the ring start", 9000, 5000, 8999, "Watermarks not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WatermarkRun> runs;
        // With no earlier run, the gap is a leading gap starting at byte 0.
        if (c.prev != 0)
            runs.push_back(run(0, c.prev));
        // The run is three blocks long, so its end is also where the data ends.
        runs.push_back(run(c.begin, c.begin + 3 * BLOCK));
        // The data size equals the last run's end, so no trailing row is added and the row count
        // is exactly the runs plus one gap.
        const auto rows = fragmentRows(runs.data(), static_cast<uint32_t>(runs.size()), c.begin + 3 * BLOCK,
                                       BLOCK, c.loopStart);
        ASSERT_EQ(rows.size(), runs.size() + 1);
        // The gap sits just before the final run.
        const auto& gap = rows[rows.size() - 2];
        EXPECT_EQ(gap.begin, c.prev);
        EXPECT_EQ(gap.end, c.begin);
        EXPECT_STREQ(gap.info.c_str(), c.text);
        // A gap where the ring wrapped lost nothing; the runs around it are the watermarked ones.
        EXPECT_EQ(gap.kind, std::string(c.text) == "Watermarks not found" ? FragmentKind::Missing
                                                                          : FragmentKind::LoopWrap);
        // The last row is always the run written at `begin`, whatever the gap was named.
        EXPECT_EQ(rows.back().kind, FragmentKind::Watermarked);
    }
}

// A trailing row needs strictly more than one block after the last run. Here 10000 + 2048 leaves
// exactly 2048 bytes, giving no row. 10001 + 2048 leaves 2049 bytes, giving a missing row from
// 10000 to the data end.
TEST(FragmentRows, ATrailingRowOnlyWhenMoreThanABlockRemains) {
    const WatermarkRun runs[] = {run(0, 10000)};
    EXPECT_EQ(fragmentRows(runs, 1, 10000 + BLOCK, BLOCK, -1).size(), 1u);
    const auto rows = fragmentRows(runs, 1, 10001 + BLOCK, BLOCK, -1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].begin, 10000u);
    EXPECT_EQ(rows[1].end, 10001u + BLOCK);
    EXPECT_EQ(rows[1].info, "Watermarks not found");
}

// The text is position / byteRate seconds, split into hours, minutes, seconds and milliseconds,
// with the milliseconds rounded half down. For example, 24000 / 16000 is 1.5 s. An extra 8 bytes
// at 8000 bytes/s is 1 ms; 4 bytes is exactly 0.5 ms and rounds down; 5 bytes is 0.625 ms and
// rounds up. Hours are not capped at two digits: 4294967295 s is 1193046 h 28 min 15 s. 0x7FFFFFFF
// / 0xFFFFFFFF is a hair under half a second and still rounds to .500.
TEST(WatermarkPositionText, HoursMinutesSecondsAndRoundedMilliseconds) {
    const struct {
        uint32_t position;
        uint32_t byteRate;
        const char* text;
    } cases[] = {
        {0, 8000, "00:00:00.000"},
        {24000, 16000, "00:00:01.500"},
        {3661 * 8000 + 8, 8000, "01:01:01.001"},
        {3661 * 8000 + 4, 8000, "01:01:01.000"}, // half a millisecond rounds down
        {3661 * 8000 + 5, 8000, "01:01:01.001"},
        // A fraction just short of a second rounds up into the next second.
        {15999, 16000, "00:00:01.000"},
        {59 * 16000 + 15999, 16000, "00:01:00.000"},
        {0xFFFFFFFF, 1, "1193046:28:15.000"},
        {0xFFFFFFFE, 0xFFFFFFFF, "00:00:01.000"},
        {0x7FFFFFFF, 0xFFFFFFFF, "00:00:00.500"},
    };
    // The stream message names the case when one fails, since the case table has no label column.
    for (const auto& c : cases)
        EXPECT_EQ(watermarkPositionText(c.position, c.byteRate), c.text)
            << c.position << " at " << c.byteRate;
}

// The four texts are begin, end, length and info, with times taken at 8000 bytes/s. 8000 bytes is
// 1 s, 20000 bytes is 2.5 s, and 20000 - 8000 = 12000 bytes is 1.5 s.
TEST(WatermarkPositionText, RowTextsAreBeginEndDurationInfo) {
    const FragmentRow row{8000, 20000, "x"};
    const auto texts = fragmentRowTexts(row, 8000);
    EXPECT_EQ(texts[0], "00:00:01.000");
    EXPECT_EQ(texts[1], "00:00:02.500");
    EXPECT_EQ(texts[2], "00:00:01.500");
    EXPECT_EQ(texts[3], "x");
}
