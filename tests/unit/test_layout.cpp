// The shared controls' arithmetic: anchors, remembered placements, column widths, page stepping,
// the bar gauge's picture, where file dialogs open and the file types they offer.
#include "app/ColumnWidth.h"
#include "app/DialogFileName.h"
#include "app/DialogFolder.h"
#include "app/FileFilter.h"
#include "app/GaugePainting.h"
#include "app/Layout.h"
#include "app/Pages.h"
#include "app/WindowPlacement.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvel;

TEST(Anchor, MovesAndGrowsByItsSharesOfTheGrowth) {
    const Rect at{10, 20, 100, 50};
    struct Case {
        AnchorShares shares;
        int dx, dy;
        Rect expected;
    };
    const Case cases[] = {
        // A list filling the window widens by the whole growth (15 * 100 + 50) / 100.
        {{0, 0, 100, 100}, 15, 0, {10, 20, 115, 50}},
        // A bottom-right button moves by it and keeps its size.
        {{100, 100, 0, 0}, 15, 0, {25, 20, 100, 50}},
        // Half shares of one pixel: the move rounds up, the growth of a moving control does not.
        {{50, 0, 50, 0}, 1, 0, {11, 20, 100, 50}},
        // The growth of a control that does not move is rounded.
        {{0, 0, 50, 0}, 1, 0, {10, 20, 101, 50}},
        // Three quarters down, a quarter taller: together exactly the growth.
        {{0, 75, 100, 25}, 0, 10, {10, 28, 100, 52}},
        // A window smaller than its initial size lays out as at its initial size.
        {{100, 100, 100, 100}, -40, -7, {10, 20, 100, 50}},
        {{0, 100, 0, 0}, 33, 33, {10, 53, 100, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(anchoredRect(c.shares, at, c.dx, c.dy), c.expected)
            << c.shares.moveX << "," << c.shares.moveY << "," << c.shares.growX << "," << c.shares.growY
            << " by " << c.dx << "x" << c.dy;
    }
}

TEST(WindowPlacement, OnlyACompleteNonEmptyRectangleIsRestored) {
    struct Case {
        const char* text;
        bool restored;
    };
    const Case cases[] = {
        {"10 20 300 400 1", true},
        {"-50 -20 300 400 3", true},
        {"10 20 300 400 2 trailing", true},
        {"10 20 300 400", false},
        {"10 20 10 400 1", false},  // empty width
        {"300 20 10 400 1", false}, // inverted
        {"10 400 300 400 1", false},
        {"10 400 300 20 3", false},
        {"", false},
        {"left top right bottom state", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePlacement(c.text).has_value(), c.restored) << '"' << c.text << '"';
}

TEST(WindowPlacement, RoundTripsAndOpensMaximisedOnlyWhenSavedSo) {
    const WindowPlacement saved{-8, 12, 1032, 780, SHOW_MAXIMIZED};
    EXPECT_EQ(formatPlacement(saved), "-8 12 1032 780 3");
    const auto back = parsePlacement(formatPlacement(saved));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->left, -8);
    EXPECT_EQ(back->top, 12);
    EXPECT_EQ(back->right, 1032);
    EXPECT_EQ(back->bottom, 780);
    EXPECT_TRUE(opensMaximized(*back));
    EXPECT_FALSE(opensMaximized(*parsePlacement("0 0 10 10 2"))); // minimised comes back normal
    EXPECT_FALSE(opensMaximized(*parsePlacement("0 0 10 10 1")));
}

TEST(ColumnWidth, RememberedWidthElsePercentElseTheRemainder) {
    EXPECT_EQ(columnWidthValueName(0), "Column0Width");
    EXPECT_EQ(columnWidthValueName(12), "Column12Width");
    struct Case {
        int stored, percent, client, previousRight, expected;
    };
    const Case cases[] = {
        {120, 30, 400, 0, 120},                      // remembered
        {0, 30, 400, 0, 120},                        // 0 counts as none
        {-5, 30, 400, 0, 120},                       // so does a negative width
        {0, 30, 401, 0, 120},                        // truncated
        {0, 0, 400, 120, 280},                       // the remaining room
        {0, -1, 400, 120, 280}, {0, 0, 400, 0, 400}, // a first column takes the whole width
        {0, 0, 100, 120, 10},                        // nothing left
        {0, 0, 120, 120, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialColumnWidth(c.stored, c.percent, c.client, c.previousRight), c.expected)
            << c.stored << " " << c.percent << " " << c.client << " " << c.previousRight;
}

TEST(Pages, CtrlPageUpAndDownWrapAround) {
    EXPECT_EQ(steppedPage(RECORDINGS_PAGE, +1), OVERVIEW_PAGE);
    EXPECT_EQ(steppedPage(OVERVIEW_PAGE, -1), RECORDINGS_PAGE);
    EXPECT_EQ(steppedPage(OVERVIEW_PAGE, +1), SETTINGS_PAGE);
    EXPECT_EQ(steppedPage(RECORDINGS_PAGE, -1), SETTINGS_PAGE);
    // With no page shown both keys give the Recordings page.
    EXPECT_EQ(steppedPage(0, -1), RECORDINGS_PAGE);
    EXPECT_EQ(steppedPage(0, +1), RECORDINGS_PAGE);
    EXPECT_FALSE(isPageId(30000));
    EXPECT_FALSE(isPageId(30004));
    EXPECT_TRUE(isPageId(DEFAULT_PAGE));
}

TEST(GaugePainting, SplitFollowsThePositionInsideTheBorder) {
    EXPECT_EQ(gaugeSplit(0, 0, 100, 102), 1);     // nothing filled
    EXPECT_EQ(gaugeSplit(100, 0, 100, 102), 101); // filled up to the right border
    EXPECT_EQ(gaugeSplit(50, 0, 100, 102), 51);
    EXPECT_EQ(gaugeSplit(9, 0, 100, 80), 8); // 9 * 78 / 100 + 1
    EXPECT_EQ(gaugeSplit(5, 5, 5, 80), 1);   // an empty range fills nothing
}

TEST(GaugePainting, ShadingIsTwoThirdsAtTheTopFullAtAThirdAndAThirdAtTheBottom) {
    // 12 rows of a channel at 255.
    EXPECT_EQ(shadedChannel(255, 1, 12), 255 * 27 / 36);
    EXPECT_EQ(shadedChannel(255, 4, 12), 255);
    EXPECT_EQ(shadedChannel(255, 5, 12), 255 * 33 / 36);
    EXPECT_EQ(shadedChannel(255, 12, 12), 85);
    EXPECT_EQ(shadedChannel(96, 4, 12), 96);
}

TEST(DialogFolder, RememberedFolderElseItsFileFolderElseTheCurrentOne) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "korvel-dialog-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    fs::create_directories(folder / "keys");
    const std::string current = "/current";
    EXPECT_EQ(initialDialogFolder((folder / "keys").string(), current), (folder / "keys").string());
    // A remembered file, present or not, opens its folder.
    EXPECT_EQ(initialDialogFolder((folder / "keys" / "PublicKey.key").string(), current),
              (folder / "keys").string());
    // A remembered folder that has been deleted, and nothing remembered, open the current folder.
    EXPECT_EQ(initialDialogFolder((folder / "gone" / "PublicKey.key").string(), current), current);
    fs::remove_all(folder / "keys");
    EXPECT_EQ(initialDialogFolder((folder / "keys").string(), current), folder.string());
    EXPECT_EQ(initialDialogFolder("", current), current);
    EXPECT_TRUE(parentFolderExists((folder / "log.txt").string()));
    EXPECT_FALSE(parentFolderExists((folder / "keys" / "log.txt").string()));
    EXPECT_FALSE(parentFolderExists(""));
    fs::remove_all(folder);
}

TEST(DialogFolder, AFileDialogProposesOnlyANameTheFileSystemCanTake) {
    EXPECT_EQ(dialogPresetName("/home/me/audio/REC00001.WAV"), "REC00001.WAV");
    EXPECT_EQ(dialogPresetName("PublicKey.key"), "PublicKey.key");
    for (const std::string& path :
         std::vector<std::string>{"", "/home/me/audio/", "/home/me/..", "/x/" + std::string(256, 'a'),
                                  std::string("/x/a\0b", 6)}) {
        EXPECT_EQ(dialogPresetName(path), "") << path;
    }
    EXPECT_TRUE(isUsableFileName(std::string(255, 'a')));
}

TEST(FileDialogFilter, EachDescriptionGetsItsPatternsAndAllFilesTakesNamesWithoutADot) {
    using V = std::vector<std::string>;
    EXPECT_EQ(fileDialogNameFilters("Firmware files (*.bin)|*.bin|All files (*.*)|*.*|"),
              (V{"Firmware files (*.bin) (*.bin)", "All files (*.*) (*)"}));
    EXPECT_EQ(fileDialogNameFilters("Audio files (*.wav;*.rng)|*.wav;*.rng|"),
              (V{"Audio files (*.wav;*.rng) (*.wav *.rng)"}));
    // Without the closing bar, and with a description that lost its patterns.
    EXPECT_EQ(fileDialogNameFilters("Log files|*.txt"), (V{"Log files (*.txt)"}));
    EXPECT_EQ(fileDialogNameFilters("Log files|"), V{});
    EXPECT_EQ(fileDialogNameFilters(""), V{});
}
