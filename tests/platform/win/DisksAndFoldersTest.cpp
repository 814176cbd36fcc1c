/*
 * Checks the disk queries, the special folder paths and the shutdown call. The mount lookup and
 * the drive type mapping get literal tables, so their results do not depend on the machine; free
 * space, drive types and folders are then asked of the real system, mostly below a temporary root.
 * A chosen free space outlives the call that sets it, so the test using it has to clear it again.
 */
#include "win/Disks.h"
#include "win/Files.h"
#include "win/LastError.h"
#include "win/Power.h"
#include "win/SpecialFolders.h"
#include "win/SystemPaths.h"

#include "support/ScopedTestRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
TEST(Disks, MountLookupTakesTheLongestPrefix)
{
    // The text "/home" also begins "/homework", but a mount point only counts when it ends at a
    // path separator or at the end of the path, so "/" answers there. "/home/u/net/a" lies below
    // all three entries, and the longest one wins.
    const std::vector<Disks::MountEntry> table = {
        {"/", "ext4", "/dev/sda1"}, {"/home", "ext4", "/dev/sda2"}, {"/home/u/net", "nfs4", "srv:/x"}};
    EXPECT_EQ(Disks::FindMount(table, "/etc/passwd")->MountPoint, "/");
    EXPECT_EQ(Disks::FindMount(table, "/home")->MountPoint, "/home");
    EXPECT_EQ(Disks::FindMount(table, "/homework")->MountPoint, "/");
    EXPECT_EQ(Disks::FindMount(table, "/home/u/net/a")->MountPoint, "/home/u/net");
}

TEST(Disks, DriveTypesByFileSystem)
{
    struct Case
    {
        const char* type;
        bool removable;
        UINT drive;
    };
    // The udf row is not removable and still expects a CD-ROM, so for disc file systems the type
    // name decides and not the flag.
    const Case cases[] = {{"ext4", false, DRIVE_FIXED},    {"vfat", true, DRIVE_REMOVABLE},
                          {"iso9660", true, DRIVE_CDROM},  {"udf", false, DRIVE_CDROM},
                          {"tmpfs", false, DRIVE_RAMDISK}, {"nfs4", false, DRIVE_REMOTE},
                          {"cifs", false, DRIVE_REMOTE},   {"fuse.sshfs", false, DRIVE_REMOTE}};
    for (const auto& c : cases)
        EXPECT_EQ(Disks::DriveTypeOf(c.type, c.removable), c.drive) << c.type;
}

// The chosen free space answers for the folder and what lies inside it, not for a sibling whose
// name merely begins the same way, and goes away with ClearTestFreeSpace.
TEST(Disks, ChosenFreeSpaceOfAFolder)
{
    testing_support::ScopedTestRoot root;
    ASSERT_TRUE(CreateDirectory((root.Path() + "/rec").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectory((root.Path() + "/rec/sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectory((root.Path() + "/record").c_str(), nullptr));
    ULARGE_INTEGER real{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(root.Path().c_str(), &real, nullptr, nullptr));
    // The trailing slash is deliberate: the choice must still answer for "/rec" asked without it.
    Disks::SetTestFreeSpace(root.Path() + "/rec/", 12345);
    const auto FreeOf = [](const std::string& path) {
        ULARGE_INTEGER available{};
        EXPECT_TRUE(GetDiskFreeSpaceEx(path.c_str(), &available, nullptr, nullptr));
        return available.QuadPart;
    };
    EXPECT_EQ(FreeOf(root.Path() + "/rec"), 12345u);
    EXPECT_EQ(FreeOf(root.Path() + "/rec/sub"), 12345u);
    EXPECT_NE(FreeOf(root.Path() + "/record"), 12345u);
    // The later choice for the inner folder must win over the 12345 that covered it until now, and
    // zero counts as a chosen value, not as none.
    Disks::SetTestFreeSpace(root.Path() + "/rec/sub", 0);
    EXPECT_EQ(FreeOf(root.Path() + "/rec/sub"), 0u);
    Disks::ClearTestFreeSpace();
    EXPECT_NE(FreeOf(root.Path() + "/rec"), 12345u);
}

TEST(Disks, FreeSpaceAndTypeOfRealPaths)
{
    testing_support::ScopedTestRoot root;
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(root.Path().c_str(), &available, &total, nullptr));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceEx((root.Path() + "/missing").c_str(), &available, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_EQ(GetDriveType((root.Path() + "/missing").c_str()), DRIVE_NO_ROOT_DIR);
    // A drive letter gets no special meaning; it is a path that does not exist here.
    EXPECT_EQ(GetDriveType("C:"), DRIVE_NO_ROOT_DIR);
    EXPECT_NE(GetDriveType(root.Path().c_str()), DRIVE_NO_ROOT_DIR);
    for (const auto& entry : Disks::MountTable())
    {
        // A machine without a tmpfs at this mount point passes without the check.
        if (entry.MountPoint == "/dev/shm" && entry.FileSystemType == "tmpfs")
        {
            EXPECT_EQ(GetDriveType("/dev/shm"), DRIVE_RAMDISK);
        }
    }
}

TEST(SpecialFolders, DocumentsAndAppDataComeFromTheUserFolders)
{
    testing_support::ScopedTestRoot root;
    char path[MAX_PATH];
    // This must come before the creating call below, which differs only in its last argument and
    // would make the folder.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE)); // not there yet
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_EQ(std::string(path), SystemPaths::Documents());
    struct stat status
    {};
    EXPECT_EQ(stat(path, &status), 0);

    // The create flag shares one argument with the folder number and has to be split off before
    // the folder is looked up. Success is 0 here, whereas SHGetSpecialFolderPath answers with a
    // BOOL.
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), 0);
    EXPECT_EQ(std::string(path), SystemPaths::UserDataHome());
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), 0);
    EXPECT_EQ(SHGetFolderPath(nullptr, 0x77, nullptr, SHGFP_TYPE_CURRENT, path),
              HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
}

TEST(Power, ShutdownIsNotOffered)
{
    EXPECT_FALSE(ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0));
    EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);
}
} // namespace
