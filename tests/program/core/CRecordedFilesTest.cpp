// The recorded-file record's path and the list of recordings with its current file.
#include "core/CRecordedFiles.h"

#include <gtest/gtest.h>

namespace
{
TEST(RecordedFileInfo, FullPathSplitsAndJoins)
{
    __tagFileInfo Info;
    EXPECT_EQ(Info.GetFullPath(), "");
    Info.SetFullPath("/home/u/Videos/Movie_00003.mpg");
    EXPECT_EQ(Info.Folder, "/home/u/Videos");
    EXPECT_EQ(Info.FileName, "Movie_00003.mpg");
    EXPECT_EQ(Info.GetFullPath(), "/home/u/Videos/Movie_00003.mpg");
    Info.Folder = "/home/u/Videos/"; // a delimiter is added only when missing
    EXPECT_EQ(Info.GetFullPath(), "/home/u/Videos/Movie_00003.mpg");
    Info.SetDuration(-5);
    EXPECT_EQ(Info.Duration(), 0);
}

// Deleting an entry keeps the current file on the same record, or leaves none when it goes.
TEST(RecordedFiles, DeleteKeepsTheCurrentFileOnItsRecord)
{
    const struct
    {
        int Current;
        int Removed;
        int After;
    } Cases[] = {{2, 0, 1}, {2, 2, -1}, {0, 1, 0}, {1, 1, -1}, {-1, 0, -1}};
    for (const auto& C : Cases)
    {
        CRecordedFiles Files;
        for (const char* Path : {"/r/a.mpg", "/r/b.mpg", "/r/c.mpg"})
            Files.AddRecordedFile(Path);
        EXPECT_EQ(Files.CurrentFileIndex, 2); // the newest recording is current
        Files.CurrentFileIndex = C.Current;
        __tagFileInfo* Current = Files.Item(C.Current);
        ASSERT_TRUE(Files.Delete(C.Removed));
        EXPECT_EQ(Files.Count(), 2);
        EXPECT_EQ(Files.CurrentFileIndex, C.After) << C.Current << " " << C.Removed;
        if (C.After >= 0)
        {
            EXPECT_EQ(Files.Item(C.After), Current);
        }
    }
    CRecordedFiles Empty;
    EXPECT_FALSE(Empty.Delete(0));
}
} // namespace
