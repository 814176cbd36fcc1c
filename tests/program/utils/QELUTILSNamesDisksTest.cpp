/*
 * Covers free disk space, drive parts of paths, file names, size texts, version texts and the
 * folder picker's refusal rules. Most cases are tables of input and expected result, run in a loop
 * that prints the input on failure. Windows-style paths have fixed answers, while real paths are
 * compared with what the mount table says, because the mounts differ from machine to machine.
 * Checks that depend on a certain mount or on not being root are skipped where that condition does
 * not hold.
 */
#include "utils/QELUTILSDisks.h"
#include "utils/QELUTILSNames.h"
#include "utils/QELUTILSShell.h"
#include "utils/QELUTILSVersion.h"
#include "win/Disks.h"
#include "win/LastError.h"

#include "support/ScopedTestRoot.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

TEST(QELUTILSDisks, DiskFreeTable)
{
    // An empty path gives 0 and a share gives a fixed figure; -1 is kept for drives and paths that
    // cannot be resolved.
    EXPECT_EQ(QELUTILS::DiskFree(""), 0);
    EXPECT_EQ(QELUTILS::DiskFree("\\\\server\\share"), 209715200);
    EXPECT_EQ(QELUTILS::DiskFree("c:"), QELUTILS::DiskFree("C:"));
    EXPECT_EQ(QELUTILS::DiskFree("Q:"), -1);
    EXPECT_EQ(QELUTILS::DiskFree("/no/such/mount"), -1);

    testing_support::ScopedTestRoot root;
    EXPECT_GE(QELUTILS::DiskFree(root.Path()), 0);
    // Callers upper-case the drive part: a mount point is still found.
    for (const auto& entry : Disks::MountTable())
    {
        if (entry.MountPoint == "/proc")
        {
            // The lookup falls back to ignoring case, and /proc has no free blocks to report, so
            // the exact value 0 can be expected.
            EXPECT_EQ(QELUTILS::DiskFree("/PROC"), QELUTILS::DiskFree("/proc"));
            EXPECT_EQ(QELUTILS::DiskFree("/PROC"), 0);
        }
    }
}

TEST(QELUTILSDisks, DrivesAndDriveParts)
{
    // Bit n stands for the letter 'A' + n and the lowest set bit wins: 4 is bit 2 and gives C, 6
    // has bits 1 and 2 and gives B.
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(4), 'C');
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(1), 'A');
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(6), 'B');
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(1u << 25), 'Z');
    // '[' follows 'Z' in ASCII. It is the result when none of the 26 letter bits is set, so
    // callers have to treat it as "no drive".
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(0), '[');
    EXPECT_EQ(QELUTILS::FirstDriveFromMask(1u << 26), '[');

    struct Case
    {
        const char* path;
        const char* drive;
        const char* rest;
    };
    // For a share the drive part is a single backslash and the rest starts after the share name,
    // so the two parts do not join up to the original path. A path without a drive is all rest.
    const Case cases[] = {{"C:\\Video", "C", "\\Video"},
                          {"d:", "d", ""},
                          {"\\\\server\\share\\Video", "\\", "\\Video"},
                          {"\\\\server\\share", "\\", ""},
                          {"Video\\x", "", "Video\\x"},
                          {"", "", ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(QELUTILS::ExtractDrive(c.path), c.drive) << c.path;
        EXPECT_EQ(QELUTILS::ExcludeDrive(c.path), c.rest) << c.path;
    }

    testing_support::ScopedTestRoot root;
    // The mount under the test root is not known in advance, so the expected drive part comes from
    // the mount table.
    const std::string mount = Disks::MountPointOf(root.Path());
    EXPECT_EQ(QELUTILS::ExtractDrive(root.Path() + "/x"), mount);
    EXPECT_GE(QELUTILS::DiskFree(QELUTILS::ExtractDrive(root.Path())), 0);
    EXPECT_EQ(QELUTILS::ExtractDrive("/"), Disks::MountPointOf("/"));
    if (Disks::MountPointOf("/etc") == "/")
    {
        // When the mount point is "/" itself, the leading slash stays in the rest; cutting it
        // would turn the path into a relative one.
        EXPECT_EQ(QELUTILS::ExcludeDrive("/etc/hosts"), "/etc/hosts");
    }
    if (Disks::MountPointOf("/proc/self") == "/proc")
    {
        EXPECT_EQ(QELUTILS::ExtractDrive("/proc/self"), "/proc");
        EXPECT_EQ(QELUTILS::ExcludeDrive("/proc/self"), "/self");
    }
}

TEST(QELUTILSNames, CheckFileNameTable)
{
    struct Case
    {
        const char* name;
        bool ok;
    };
    // Refused are reserved characters, control characters such as a tab, the empty name and the
    // two special folder names. Dots at the start are fine if more follows, and so are non-ASCII
    // letters.
    const Case cases[] = {{"a. b", true},   {"Movie_00001.mpg", true},
                          {"a|b", false},   {"a\\b", false},
                          {"a/b", false},   {"a:b", false},
                          {"a*", false},    {"a?", false},
                          {"\"a\"", false}, {"<a>", false},
                          {"", false},      {".", false},
                          {"..", false},    {"a\tb", false},
                          {"..a", true},    {"ä.txt", true}};
    for (const auto& c : cases)
        EXPECT_EQ(QELUTILS::CheckFileName(c.name), c.ok) << c.name;
}

TEST(QELUTILSNames, GenerateFileNameTakesTheFirstFreeNumber)
{
    testing_support::ScopedTestRoot root;
    const std::string folder = root.Path();
    std::ofstream(folder + "/Clip_001.mpg") << "";
    std::ofstream(folder + "/Clip_002.mpg") << "";
    EXPECT_EQ(QELUTILS::GenerateFileName(folder, "Clip", ".mpg"), folder + "/Clip_003.mpg");
    // A trailing slash on the folder must not be doubled in the result.
    EXPECT_EQ(QELUTILS::GenerateFileName(folder + "/", "Clip", ".mpg"), folder + "/Clip_003.mpg");

    // A folder with the candidate name blocks that number just as a file would.
    fs::create_directories(folder + "/f/Clip_001.mpg");
    EXPECT_EQ(QELUTILS::GenerateFileName(folder + "/f", "Clip", ".mpg"), folder + "/f/Clip_002.mpg");

    // Numbers are written with three digits but the search ends at 99. With all of them taken the
    // result is an empty string, which callers must check before opening a file.
    for (int n = 1; n <= 99; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/g/S_%03d.bmp", n);
        fs::create_directories(folder + "/g");
        std::ofstream(folder + name) << "";
    }
    EXPECT_EQ(QELUTILS::GenerateFileName(folder + "/g", "S", ".bmp"), "");
}

TEST(QELUTILSNames, MinimizeFileSizeTable)
{
    struct Case
    {
        std::int64_t size;
        const char* text;
    };
    const std::int64_t MiB = 1 << 20;
    const std::int64_t GiB = MiB << 10;
    // Values are cut off, not rounded: 5000 / 1024 is 4.88 and shows as 4 kb, and one byte below 1
    // GiB shows as 1023.99 Mb. 0.05 MiB is 52428.8 bytes, so 52429 is the smallest surplus that
    // shows as 1.05. Negative sizes stay in bytes.
    const Case cases[] = {{-5, "-5 bytes"},
                          {0, "0 bytes"},
                          {1000, "1000 bytes"},
                          {1023, "1023 bytes"},
                          {1024, "1 kb"},
                          {5000, "4 kb"},
                          {MiB - 1, "1023 kb"},
                          {MiB, "1.00 Mb"},
                          {MiB + 52429, "1.05 Mb"},
                          {GiB - 1, "1023.99 Mb"},
                          {GiB, "1.00 Gb"},
                          {3 * GiB, "3.00 Gb"},
                          {5 * GiB + GiB / 2, "5.50 Gb"}};
    for (const auto& c : cases)
        EXPECT_EQ(QELUTILS::MinimizeFileSize(c.size), c.text) << c.size;
}

TEST(QELUTILSVersion, TextsOfAVersionBlock)
{
    const std::string fixture = QEL_VERSION_FIXTURE;
    EXPECT_EQ(QELUTILS::FileVersion(fixture), "5, 1, 0, 3");
    EXPECT_EQ(QELUTILS::FileVersion(fixture, 2), "5.0");
    EXPECT_EQ(QELUTILS::FileVersion(fixture, 1), "5");
    EXPECT_EQ(QELUTILS::FileVersion(fixture, 4), "5, 1, 0, 3");
    EXPECT_EQ(QELUTILS::GetVersionInfo(fixture, "ProductName"), "Fixture");
    // Keys are matched with their case, and an unknown key gives the same text as a file without a
    // version block.
    EXPECT_EQ(QELUTILS::GetVersionInfo(fixture, "productname"), "0.0.0.0");
    EXPECT_EQ(QELUTILS::GetVersionInfo(fixture, "Comments"), "0.0.0.0");
    EXPECT_EQ(QELUTILS::GetVersionInfo(fixture, "Language"), "English (United States)");

    // Files without a block give "0.0.0.0", which still splits into parts.
    EXPECT_EQ(QELUTILS::GetVersionInfo("/no/such/file", "FileVersion"), "0.0.0.0");
    // The fallback text is shortened like a real version, so three parts of it give "0.0.0".
    EXPECT_EQ(QELUTILS::FileVersion("/bin/sh", 3), "0.0.0");
}

TEST(QELUTILSShell, FolderPickerOptions)
{
    testing_support::ScopedTestRoot root;
    const std::string folder = root.Path() + "/rec";
    fs::create_directories(folder);
    fs::create_directory_symlink(folder, root.Path() + "/link");
    QELUTILS::QELSelDirParam none;
    QELUTILS::QELSelDirParam settings; // what the settings window passes
    // sdpNoRoot is left out of this set and tested by itself through noRoot.
    for (auto member : {QELUTILS::sdpNoCDROM, QELUTILS::sdpNoRAMDisk, QELUTILS::sdpNoRemote, QELUTILS::sdpNoLink,
                        QELUTILS::sdpNoReadOnly})
        settings.set(member);
    QELUTILS::QELSelDirParam noRoot;
    noRoot.set(QELUTILS::sdpNoRoot);

    EXPECT_FALSE(QELUTILS::SelectDirectoryRefuses(folder, none));
    // The trailing slash has to be ignored, because a path ending in one resolves to the link's
    // target and the link would go unnoticed.
    EXPECT_TRUE(QELUTILS::SelectDirectoryRefuses(root.Path() + "/link/", settings));
    EXPECT_TRUE(QELUTILS::SelectDirectoryRefuses("/", noRoot));
    EXPECT_FALSE(QELUTILS::SelectDirectoryRefuses(folder + "/", noRoot));
    if (geteuid() != 0)
    {
        EXPECT_TRUE(QELUTILS::SelectDirectoryRefuses("/proc/1", settings)); // not writable
    }
    EXPECT_FALSE(QELUTILS::ShutdownWindows(false, true));
    // Read directly after the call, since a later call may overwrite the last error.
    EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);
}
} // namespace
