/*
 * Checks how _tagPaths lays out its folders, hands out free file names, deletes files by pattern
 * and words sizes, times and free space. File tests work on real files below a test root, while
 * FakePaths overrides two virtual methods to simulate a full folder or a given amount of free
 * space. LastFileNumber carries over from one NextFileName call to the next, so the order of calls
 * in the name tests matters.
 */
#include "core/_tagPaths.h"

#include "support/ScopedTestRoot.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace
{
namespace fs = std::filesystem;

// Paths whose existence and free space the test decides.
struct FakePaths : _tagPaths
{
    std::set<String> Taken;
    // Makes every candidate name look used, which would otherwise take a hundred thousand files.
    bool AllTaken = false;
    std::int64_t Free = 0;

protected:
    // Falls back to the real check, so files made with Touch count as well.
    bool NameExists(const String& path) override
    {
        return AllTaken || Taken.count(path) || _tagPaths::NameExists(path);
    }
    // Gives the same number for any folder, which keeps the expected texts fixed.
    std::int64_t FreeBytes(const String&) override { return Free; }
};

class PathsTest : public ::testing::Test
{
protected:
    testing_support::ScopedTestRoot root;
    // The stream is closed at the end of the statement, so the file exists on return. Its folder
    // must already be there.
    static void Touch(const String& path) { std::ofstream(path) << "x"; }
};

TEST_F(PathsTest, FoldersAtConstructionAndSetFolders)
{
    _tagPaths paths;
    EXPECT_EQ(paths.DataFolder, root.Path() + "/data/NORVANE/QELMorvik");
    EXPECT_TRUE(fs::is_directory(paths.DataFolder));
    EXPECT_EQ(paths.SettingsPath, paths.DataFolder + "/settings.xml");
    EXPECT_EQ(paths.FavoritesPath, paths.DataFolder + "/favorites.xml");
    EXPECT_EQ(paths.RecordFolder, root.Path() + "/documents/NORVANE/QELMorvik");
    EXPECT_EQ(paths.SnapshotsFolder, paths.RecordFolder + "/Snapshots");
    EXPECT_EQ(paths.TimeshiftFolder, paths.RecordFolder + "/Timeshift");
    // The constructor creates the data folder but leaves the recording folder to be made when a
    // name is asked for.
    EXPECT_FALSE(fs::exists(paths.RecordFolder));
    EXPECT_EQ(paths.LastFileNumber, 0);

    // Trailing slashes are dropped, and the empty second argument leaves the snapshot folder as it
    // was.
    paths.SetFolders("/a/rec/", "", "/c/ts");
    EXPECT_EQ(paths.RecordFolder, "/a/rec");
    EXPECT_EQ(paths.SnapshotsFolder, root.Path() + "/documents/NORVANE/QELMorvik/Snapshots");
    EXPECT_EQ(paths.TimeshiftFolder, "/c/ts");
}

TEST_F(PathsTest, NextFileNameSkipsTakenNamesAndSharesTheCounter)
{
    _tagPaths paths;
    paths.SetFolders(root.Path() + "/rec", root.Path() + "/snap", "");
    // Creates the missing folder but not the file, so the name stays free until Touch makes it.
    EXPECT_EQ(paths.NextFileName(250), root.Path() + "/rec/Movie_00000.mpg");
    EXPECT_TRUE(fs::is_directory(root.Path() + "/rec"));
    Touch(root.Path() + "/rec/Movie_00000.mpg");
    Touch(root.Path() + "/rec/Movie_00001.mpg");
    Touch(root.Path() + "/rec/Movie_00003.mpg");
    // The first gap is used: 0 and 1 are taken, 2 is free, and 3 is not reached.
    EXPECT_EQ(paths.NextFileName(250), root.Path() + "/rec/Movie_00002.mpg");
    EXPECT_EQ(paths.LastFileNumber, 2);
    // The snapshot search starts one after the last number handed out of either kind.
    EXPECT_EQ(paths.NextFileName(1), root.Path() + "/snap/Snapshot_00003.bmp");
    EXPECT_EQ(paths.LastFileNumber, 3);
    // A folder named like a candidate counts as taken.
    fs::create_directories(root.Path() + "/snap/Snapshot_00004.bmp");
    // The search starts at 3 + 1 = 4, which the folder occupies, and so ends at 5.
    EXPECT_EQ(paths.NextFileName(1), root.Path() + "/snap/Snapshot_00005.bmp");
    // The recording search always starts again at 0.
    EXPECT_EQ(paths.NextFileName(250), root.Path() + "/rec/Movie_00002.mpg");

    // Other kinds and an empty folder give nothing and leave the counter alone.
    paths.LastFileNumber = 7;
    EXPECT_EQ(paths.NextFileName(2), "");
    paths.RecordFolder.clear();
    EXPECT_EQ(paths.NextFileName(250), "");
    EXPECT_EQ(paths.LastFileNumber, 7);
}

TEST_F(PathsTest, NextFileNameNeverHandsOutAnExistingName)
{
    FakePaths paths;
    paths.SetFolders(root.Path() + "/rec", root.Path() + "/snap", "");
    paths.AllTaken = true;
    EXPECT_EQ(paths.NextFileName(250), "");
    // One past 99999, the largest number with five digits, so the search has run out.
    EXPECT_EQ(paths.LastFileNumber, 100000);
    EXPECT_EQ(paths.NextFileName(1), "");

    // The last free number is still found; one after it there is none.
    paths.AllTaken = false;
    paths.LastFileNumber = 99998;
    // Starting after 99998 leaves just one candidate.
    EXPECT_EQ(paths.NextFileName(1), root.Path() + "/snap/Snapshot_99999.bmp");
    Touch(root.Path() + "/snap/Snapshot_99999.bmp");
    paths.LastFileNumber = 99998;
    EXPECT_EQ(paths.NextFileName(1), "");
}

TEST_F(PathsTest, DeleteFilesRemovesOnlyMatchingFiles)
{
    _tagPaths paths;
    const String folder = root.Path() + "/ts";
    // An empty folder name is refused, unlike a missing folder.
    EXPECT_FALSE(paths.DeleteFiles("", "*.mem"));
    // A missing folder is created.
    EXPECT_TRUE(paths.DeleteFiles(folder, "*.mem"));
    EXPECT_TRUE(fs::is_directory(folder));
    // Nothing matched is success.
    EXPECT_TRUE(paths.DeleteFiles(folder, "*.mem"));
    Touch(folder + "/a.mem");
    // The pattern has to match without regard to case.
    Touch(folder + "/B.MEM");
    Touch(folder + "/keep.mpg");
    // Matches the pattern by name but is a folder, so it must survive.
    fs::create_directories(folder + "/dir.mem");
    EXPECT_TRUE(paths.DeleteFiles(folder, "*.mem"));
    EXPECT_FALSE(fs::exists(folder + "/a.mem"));
    EXPECT_FALSE(fs::exists(folder + "/B.MEM"));
    EXPECT_TRUE(fs::exists(folder + "/keep.mpg"));
    EXPECT_TRUE(fs::is_directory(folder + "/dir.mem"));
}

TEST_F(PathsTest, SizeAndTimeTexts)
{
    _tagPaths paths;
    paths.SetSizeUnits(" B", " KB", " MB", " GB");
    paths.SetTimeUnits("h", "min", "sec", "ms");
    struct SizeCase
    {
        std::int64_t bytes;
        std::int16_t style;
        const char* text;
    };
    // Up to 1000 the number stays in bytes; above that the unit changes but the division is by
    // 1024, so 1001 gives 0.98 KB. Style is the largest number of decimals, and a second decimal
    // of zero is dropped: 1.00 becomes 1.0. Zero is shown in MB.
    for (const SizeCase& c :
         {SizeCase{0, 2, "0 MB"}, SizeCase{1000, 2, "1000 B"}, SizeCase{-5, 2, "-5 B"}, SizeCase{1001, 2, "0.98 KB"},
          SizeCase{1001, 1, "1.0 KB"}, SizeCase{1000001, 2, "0.95 MB"}, SizeCase{1000001, 1, "1.0 MB"},
          SizeCase{1073741824, 2, "1.0 GB"}, SizeCase{1610612736, 1, "1.5 GB"}, SizeCase{1100000000, 2, "1.02 GB"}})
        EXPECT_EQ(paths.SizeToText(c.bytes, c.style), c.text) << c.bytes << " style " << c.style;

    struct TimeCase
    {
        std::int32_t seconds;
        std::int16_t style;
        const char* text;
    };
    // Style 2 leaves out the hours below 360 seconds, while style 3 shows them. Hours do not roll
    // over into days: 90061 seconds are 25 h 1 min 1 sec.
    for (const TimeCase& c :
         {TimeCase{359, 2, "05:59"}, TimeCase{360, 2, "00:06:00"}, TimeCase{90061, 1, "25 h 1 min 1 sec"},
          TimeCase{3723, 3, "01:02:03"}, TimeCase{360000, 3, "100:00:00"}})
        EXPECT_EQ(paths.TimeToText(c.seconds, c.style), c.text) << c.seconds << " style " << c.style;
}

TEST_F(PathsTest, FreeSpaceText)
{
    FakePaths paths;
    paths.SetSizeUnits(" B", " KB", " MB", " GB");
    paths.SetTimeUnits("h", "min", "sec", "ms");
    paths.Free = 1073741824;
    EXPECT_EQ(paths.GetFreeSpaceText("", 8000000, true), "");
    // A rate of 0 allows no time estimate, so only the size is given.
    EXPECT_EQ(paths.GetFreeSpaceText("/x", 0, true), "1.0 GB");
    // The rate is in bits per second: 1073741824 * 8 / 8000000 is 1073 whole seconds, or 17 min 53
    // sec.
    EXPECT_EQ(paths.GetFreeSpaceText("/x", 8000000, true), "1.0 GB (~0 h 17 min 53 sec)");
    EXPECT_EQ(paths.GetFreeSpaceText("/x", 8000000, false), "00:17:53");
    // More seconds than 32 bits hold stay the largest time, never a negative one.
    paths.Free = std::int64_t(1) << 50;
    // 2^53 seconds are cut to 2147483647, which is 596523 h 14 min 7 sec.
    EXPECT_EQ(paths.GetFreeSpaceText("/x", 1, false), "596523:14:07");

    // The real drive of a folder answers with a size.
    _tagPaths real;
    real.SetSizeUnits(" B", " KB", " MB", " GB");
    const String text = real.GetFreeSpaceText(root.Path(), 0, false);
    // Only the unit is checked, as the amount depends on the machine.
    EXPECT_TRUE(text.ends_with(" KB") || text.ends_with(" MB") || text.ends_with(" GB")) << text;
}
} // namespace
