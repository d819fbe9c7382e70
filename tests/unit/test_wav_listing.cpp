/*
 * Tests how recording rows are sorted, compared by name, matched for reselection and listed from a
 * folder on disk. The sort tests build RecordingEntry rows in memory with small helpers, call
 * sortEntries on one column in both directions and compare only the resulting name order. The
 * collation tests switch the process locale through LocaleScope, or set the locale environment
 * variables directly, so the expected orders depend on which locale is active. The listing tests
 * create real files and folders in a temporary folder and read them back with listFolder and
 * readFolder.
 */
#include "app/Errors.h"
#include "recordings/FileTime.h"
#include "recordings/FolderListing.h"
#include "recordings/NameCollator.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingSort.h"
#include "test_jobs_host.h"
#include "test_locale_scope.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace korvel;
using namespace korvel::test;

namespace {

// Builds a plain file row with only a name and a size; every other field keeps its default, so it
// carries no audio details and sorts with zero audio keys.
RecordingEntry file(const std::string& name, uint64_t size = 0) {
    RecordingEntry e;
    e.name = name;
    e.size = size;
    return e;
}

// Assigning the flags replaces them rather than adding to them, so a folder row has
// ENTRY_IS_FOLDER as its only flag.
RecordingEntry folder(const std::string& name) {
    RecordingEntry e = file(name);
    e.flags = ENTRY_IS_FOLDER;
    return e;
}

std::vector<std::string> names(const std::vector<RecordingEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

using Names = std::vector<std::string>;

} // namespace

// Ascending puts folders first, ordered by name alone with case ignored ("Alpha" before "zeta"),
// then files by size, with equal sizes ordered by name (a.wav, b.wav at 10); descending is the
// exact reverse, so folders end up last.
TEST(RecordingSort, BySizeFoldersFirstByNameThenFilesBySizeThenName) {
    std::vector<RecordingEntry> rows = {file("b.wav", 10),   folder("zeta"),  file("a.wav", 10),
                                        file("big.wav", 99), folder("Alpha"), file("c.wav", 1)};
    sortEntries(rows, COLUMN_SIZE, true);
    EXPECT_EQ(names(rows), (Names{"Alpha", "zeta", "c.wav", "a.wav", "b.wav", "big.wav"}));
    sortEntries(rows, COLUMN_SIZE, false);
    EXPECT_EQ(names(rows), (Names{"big.wav", "b.wav", "a.wav", "c.wav", "zeta", "Alpha"}));
}

TEST(RecordingSort, ColumnKeysWithNameAsTieBreak) {
    auto audio = [](const std::string& name, uint32_t rate, uint16_t channels, uint16_t tag,
                    uint32_t duration, uint8_t mode, uint8_t source) {
        RecordingEntry e = file(name);
        e.flags = ENTRY_HAS_AUDIO_INFO;
        e.format.sampleRate = rate;
        e.format.channels = channels;
        e.format.formatTag = tag;
        e.duration = duration;
        e.privateInfo.modeFlags = mode;
        e.privateInfo.sourceCode = source;
        return e;
    };
    // Summary order shows rate is compared first, then channels, then format tag: c (8000,1,6) < d
    // (8000,1,7) < e (8000,2,6) < b (44100); b and d share duration 5 and fall back to name, and
    // UNKNOWN_DURATION sorts after 60.
    const std::vector<RecordingEntry> base = {
        audio("e", 8000, 2, 6, UNKNOWN_DURATION, 4, 0x11),
        audio("d", 8000, 1, 7, 5, 1, 0x22),
        audio("c", 8000, 1, 6, 60, 0, 0x02),
        audio("b", 44100, 1, 1, 5, 2, 0x01),
        file("a.txt"), // no audio details: zero keys
    };
    struct Case {
        int column;
        Names order;
    };
    for (const Case& c : {Case{COLUMN_MODE, {"a.txt", "c", "d", "b", "e"}},
                          Case{COLUMN_SUMMARY, {"a.txt", "c", "d", "e", "b"}},
                          Case{COLUMN_DURATION, {"a.txt", "b", "d", "c", "e"}},
                          Case{COLUMN_SOURCE, {"a.txt", "b", "c", "e", "d"}},
                          Case{COLUMN_NAME, {"a.txt", "b", "c", "d", "e"}}}) {
        // Each case sorts a fresh copy of base, so an earlier case's order cannot act as a hidden
        // tie-break for the next.
        auto rows = base;
        sortEntries(rows, c.column, true);
        EXPECT_EQ(names(rows), c.order) << "column " << c.column;
        sortEntries(rows, c.column, false);
        // Descending must be the full reverse of ascending, including the name tie-breaks and the
        // entry without audio details.
        EXPECT_EQ(names(rows), Names(c.order.rbegin(), c.order.rend())) << "column " << c.column;
    }
}

TEST(RecordingSort, NamesIgnoreCaseAndKeepHyphensAndApostrophes) {
    EXPECT_EQ(compareNames("abc", "ABC"), 0);
    EXPECT_LT(compareNames("Apple", "banana"), 0);
    EXPECT_GT(compareNames("b", "A"), 0);
    EXPECT_NE(compareNames("a-b", "ab"), 0);
    EXPECT_NE(compareNames("it's", "its"), 0);
    EXPECT_NE(compareNames("resume", "r\xC3\xA9sum\xC3\xA9"), 0); // accents count
    // Names that differ only in case still get a fixed order, so descending is the exact reverse.
    std::vector<RecordingEntry> rows = {file("a"), file("A")};
    sortEntries(rows, COLUMN_NAME, true);
    const Names up = names(rows);
    sortEntries(rows, COLUMN_NAME, false);
    EXPECT_EQ(names(rows), Names(up.rbegin(), up.rend()));
    EXPECT_TRUE(equalIgnoringCase("/Media/KRVL2_00417/Records", "/media/krvl2_00417/records"));
    EXPECT_FALSE(equalIgnoringCase("/media/a", "/media/a/"));
    EXPECT_TRUE(
        equalIgnoringCase("/media/\xD0\x97\xD0\x90\xD0\x9F", "/media/\xD0\xB7\xD0\xB0\xD0\xBF")); // ЗАП, зап
    // Invalid UTF-8 bytes are compared as they are instead of being folded to the same
    // replacement.
    EXPECT_FALSE(equalIgnoringCase("a\xFF", "a\xFE")); // bytes that are no UTF-8 stay apart
}

TEST(RecordingSort, PunctuationCountsInEveryLocaleWhateverTheMachineHasInstalled) {
    // A C library that ignores punctuation puts "a-c" after "ab" and "_x" between "b" and "z".
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "C.UTF-8", "C"}) {
        LocaleScope scope(locale);
        std::vector<RecordingEntry> rows = {file("z"),   file("ab"),   file("_x"),  file("B"),
                                            file("a-c"), file("it's"), file("its"), folder("Zz")};
        // Expected order: the folder first, then '_' and '-' treated as characters that sort
        // before letters, so "a-c" precedes "ab" and "it's" precedes "its".
        sortEntries(rows, COLUMN_NAME, true);
        EXPECT_EQ(names(rows), (Names{"Zz", "_x", "a-c", "ab", "B", "it's", "its", "z"})) << locale;
        // One comparison agrees with the sort.
        EXPECT_LT(compareNames("a-c", "ab"), 0) << locale;
        EXPECT_LT(compareNames("_x", "b"), 0) << locale;
    }
}

TEST(RecordingSort, TheUserLocaleDecidesWhereLettersGo) {
    struct Case {
        const char* locale;
        Names order;
    };
    const std::string oUmlaut = "\xC3\xB6";
    for (const Case& c :
         {Case{"en_US.UTF-8", {"o", oUmlaut, "p", "z"}}, Case{"sv_SE.UTF-8", {"o", "p", "z", oUmlaut}},
          Case{"C", {"o", oUmlaut, "p", "z"}}}) {
        LocaleScope scope(c.locale);
        std::vector<RecordingEntry> rows = {file("z"), file(oUmlaut), file("p"), file("o")};
        // The Swedish locale treats "ö" as a letter after "z", while English and "C" place it
        // right after "o".
        sortEntries(rows, COLUMN_NAME, true);
        EXPECT_EQ(names(rows), c.order) << c.locale;
    }
}

TEST(RecordingSort, TheLocaleComesFromLcAllThenLcCollateThenLang) {
    struct Case {
        const char* lcAll;
        const char* lcCollate;
        const char* lang;
        const char* locale;
    };
    const char* const variables[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    // The three variables are saved first and restored at the end, because setenv changes the
    // whole process for later tests.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(variables[i]))
            saved[i] = value;
    for (const Case& c :
         {Case{"sv_SE.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "sv_SE.UTF-8"},
          Case{"", "de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
          Case{nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8"}, Case{nullptr, nullptr, nullptr, "C"}}) {
        const char* values[] = {c.lcAll, c.lcCollate, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(variables[i], values[i], 1);
            else
                ::unsetenv(variables[i]);
        }
        EXPECT_EQ(userCollationLocale(), c.locale);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            ::setenv(variables[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(variables[i]);
    }
}

TEST(RecordingSort, SelectionAfterSortingTakesTheFirstNameWithTheRememberedPrefix) {
    const std::vector<RecordingEntry> rows = {folder("2013"), folder("2014-old"), folder("2014"), file("x")};
    // Matching is by prefix in row order, so "2014-old" at row 1 wins over the exact "2014" at row
    // 2; no match and an empty prefix both give row 0, and an empty list gives -1.
    EXPECT_EQ(rowToSelect(rows, "2014"), 1);
    EXPECT_EQ(rowToSelect(rows, "x"), 3);
    EXPECT_EQ(rowToSelect(rows, "nothing"), 0);
    EXPECT_EQ(rowToSelect(rows, ""), 0);
    EXPECT_EQ(rowToSelect({}, "x"), -1);
}

TEST(FolderListing, SkipsHiddenEntriesAndFillsTheDirectoryData) {
    TempFolder dir;
    writeBytes(dir / "b.wav", std::vector<uint8_t>(1500, 1));
    writeBytes(dir / ".hidden.wav", {1});
    std::filesystem::create_directory(dir.path() / "2014");
    std::filesystem::create_directory(dir.path() / ".trash");
    auto rows = listFolder(dir.path().string());
    // listFolder's own order is not checked here, so the rows are sorted bytewise to make the
    // indexes fixed.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(names(rows), (Names{"2014", "b.wav"}));
    EXPECT_TRUE(rows[0].isFolder());
    EXPECT_EQ(rows[0].size, 0u);
    EXPECT_FALSE(rows[1].isFolder());
    EXPECT_EQ(rows[1].size, 1500u);
    // The bytes written are not a WAV file, so the row gets no audio details.
    EXPECT_FALSE(rows[1].hasAudioInfo());
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The creation time is checked against the clock only within 60 seconds, to allow for the time
    // between writing and listing.
    EXPECT_NEAR(static_cast<double>(fileTimeToUnix(rows[1].created)), static_cast<double>(now), 60.0);

    // Reading a folder for deletion or signing keeps the hidden entries.
    auto all = readFolder(dir.path().string());
    // Four items: b.wav, 2014 and both dot-named entries, two of them marked hidden.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const FolderItem& i) { return i.hidden; }), 2);
    EXPECT_THROW(listFolder((dir.path() / "missing").string()), FileException);
}

TEST(FolderListing, JoinPathAddsOneSeparator) {
    EXPECT_EQ(joinPath("/v/records", "a.wav"), "/v/records/a.wav");
    // A trailing separator on the folder is not doubled, and an empty folder gives the bare name.
    EXPECT_EQ(joinPath("/v/records/", "a.wav"), "/v/records/a.wav");
    EXPECT_EQ(joinPath("", "a.wav"), "a.wav");
}
