// Where the recordings list is and what it remembers: the current folder below the volume root,
// Up with the name to select, the folder box's history, and the stored list state.
#include "recordings/RecordingsLocation.h"
#include "recordings/RecordingsMenu.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Every test gets a new root folder under the temporary folder with records/2014/May inside, and
// the location is rooted there; TearDown deletes the whole tree, including anything a test left.
class RecordingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-location-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "records" / "2014" / "May");
        location.setRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    RecordingsLocation location;
};

TEST_F(RecordingsLocationTest, EntersAndGoesUpRememberingTheFolderLeft) {
    // current() is the path below the root, and up() stores the name of the folder just left so
    // the list can select it.
    location.setCurrent(RECORDS_FOLDER);
    location.enter("2014");
    location.enter("May");
    EXPECT_EQ(location.listedFolder(), (root / "records/2014/May").string());
    ASSERT_TRUE(location.up());
    EXPECT_EQ(location.current(), "records/2014");
    EXPECT_EQ(location.remembered(), "May");
    ASSERT_TRUE(location.up());
    ASSERT_TRUE(location.up());
    EXPECT_EQ(location.current(), "");
    EXPECT_EQ(location.remembered(), "records");
    EXPECT_EQ(location.listedFolder(), root.string());
    // At the root there is no further Up, so up() returns false.
    EXPECT_FALSE(location.up());
}

TEST_F(RecordingsLocationTest, FallsBackToTheRootWhenTheFolderIsGone) {
    location.setCurrent("records/2014");
    // The fallback changes nothing while the folder exists and returns to the root, an empty
    // current, once the folder is deleted.
    location.fallBackIfMissing();
    EXPECT_EQ(location.current(), "records/2014");
    fs::remove_all(root / "records" / "2014");
    location.fallBackIfMissing();
    EXPECT_EQ(location.current(), "");
}

TEST_F(RecordingsLocationTest, ChoosesOnlyExistingFoldersOnTheVolume) {
    EXPECT_TRUE(location.choose((root / "records/2014/May").string()));
    EXPECT_EQ(location.current(), "records/2014/May");
    // The root with a trailing slash is accepted as the root itself.
    EXPECT_TRUE(location.choose(root.string() + "/"));
    EXPECT_EQ(location.current(), "");
    location.setCurrent(RECORDS_FOLDER);
    // A missing folder and a folder above the root are refused, and current stays where it was.
    EXPECT_FALSE(location.choose((root / "records/2015").string()));
    EXPECT_FALSE(location.choose(root.parent_path().string()));
    EXPECT_EQ(location.current(), "records");
}

TEST(FolderHistory, KeepsEachFolderOnceInNameOrder) {
    FolderHistory box;
    box.add("/media/KRVL2_00417/records/b");
    box.add("/media/KRVL2_00417/records");
    box.add("/media/KRVL2_00417/records/A");
    // Comparison ignores case: RECORDS finds the existing records at index 0 rather than adding a
    // copy, and below, removing records/a takes out records/A.
    EXPECT_EQ(box.add("/media/KRVL2_00417/RECORDS"), 0u);
    EXPECT_EQ(box.entries(),
              (std::vector<std::string>{"/media/KRVL2_00417/records", "/media/KRVL2_00417/records/A",
                                        "/media/KRVL2_00417/records/b"}));
    box.remove("/media/KRVL2_00417/records/a");
    EXPECT_EQ(box.find("/media/KRVL2_00417/records/A"), -1);
    EXPECT_EQ(box.entries().size(), 2u);
}

// Stored sort columns up to 6 are kept; 7, 9 and -1 fall back to column 0.
TEST(RecordingsListState, StoredValuesAreTakenOnlyAsFarAsTheyGo) {
    EXPECT_EQ(sortColumnFromStored(6), 6);
    EXPECT_EQ(sortColumnFromStored(7), 0);
    EXPECT_EQ(sortColumnFromStored(9), 0);
    EXPECT_EQ(sortColumnFromStored(-1), 0);
    // 0xFFFFFFDE has exactly the bits 0x01 and 0x20 clear and gives neither style, so each style
    // reads one of those two bits and every other bit is ignored.
    const ListStyle style = listStyleFromStored(0xFFFFFFDE); // everything but the two styles
    EXPECT_FALSE(style.gridLines);
    EXPECT_FALSE(style.fullRowSelect);
    EXPECT_TRUE(listStyleFromStored(0x21).fullRowSelect);
    // Storing always includes 0x10400 and adds 0x01 for the first field or 0x20 for the second.
    EXPECT_EQ(listStyleToStore({true, false}), 0x10401u);
    EXPECT_EQ(listStyleToStore({false, true}), 0x10420u);
}

TEST(RecordingsMenu, EntriesFollowTheSelection) {
    RecordingsListState list;
    // In the default state, only Refresh among these commands is enabled.
    EXPECT_FALSE(recordingsCommandState(CMD_UP, list).enabled);
    EXPECT_TRUE(recordingsCommandState(CMD_REFRESH, list).enabled);
    for (int command : {CMD_COPY, CMD_DELETE, CMD_SIGN, CMD_UNROLL, CMD_UNROLL_AND_SIGN, CMD_IMPORT})
        EXPECT_FALSE(recordingsCommandState(command, list).enabled) << command;
    list.selectedRows = 2;
    list.inSubfolder = true;
    list.gridLines = true;
    EXPECT_TRUE(recordingsCommandState(CMD_UP, list).enabled);
    EXPECT_TRUE(recordingsCommandState(CMD_GRID_LINES, list).checked);
    EXPECT_FALSE(recordingsCommandState(CMD_FULL_ROW_SELECT, list).checked);
    EXPECT_TRUE(recordingsCommandState(CMD_SIGN, list).enabled);
    EXPECT_FALSE(recordingsCommandState(CMD_UNROLL, list).enabled);
    // Unroll and sign waits for an unrollable selection, and import waits for an available volume.
    list.unrollableSelected = true;
    EXPECT_TRUE(recordingsCommandState(CMD_UNROLL_AND_SIGN, list).enabled);
    EXPECT_FALSE(recordingsCommandState(CMD_IMPORT, list).enabled);
    list.volumeAvailable = true;
    EXPECT_TRUE(recordingsCommandState(CMD_IMPORT, list).enabled);
}

} // namespace
