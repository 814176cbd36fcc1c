/*
 * Exercises path checks, tree walks, deletion, copying and temporary files against real files in a
 * scratch folder. The fixture gives each test its own root, and its two helpers turn short names
 * into absolute paths and fill files with a known number of bytes, so sizes and counts can be
 * worked out by hand. The copy tests also hand in a progress callback, which reports back through
 * a thread-local pointer to a record on the test's stack. That pointer has to be set before a copy
 * with the callback starts and is cleared before the test ends.
 */
#include "utils/QELUTILSFiles.h"

#include "support/ScopedTestRoot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class QELUTILSFilesTest : public ::testing::Test
{
protected:
    testing_support::ScopedTestRoot root;
    std::string Path(const std::string& name) const { return root.Path() + "/" + name; }
    void Write(const std::string& name, std::size_t size) const
    {
        // Creates missing parents first, because opening an ofstream does not create folders and a
        // name like "tree/sub/b" would silently produce no file.
        fs::create_directories(fs::path(Path(name)).parent_path());
        // The temporary stream is closed at the end of the statement, so the full size is on disk
        // before the next check reads it.
        std::ofstream(Path(name)) << std::string(size, 'x');
    }
};

TEST_F(QELUTILSFilesTest, KindsOfPaths)
{
    Write("file.txt", 3);
    fs::create_directories(Path("folder"));
    EXPECT_EQ(QELUTILS::FileExists(Path("file.txt")), 1);
    EXPECT_EQ(QELUTILS::FileExists(Path("folder/")), 2);
    EXPECT_EQ(QELUTILS::FileExists(Path("folder")), 2);
    EXPECT_EQ(QELUTILS::FileExists(Path("nothing")), 0);
    EXPECT_TRUE(QELUTILS::DirectoryExists(Path("folder/")));
    EXPECT_FALSE(QELUTILS::DirectoryExists(Path("file.txt")));
    EXPECT_EQ(QELUTILS::FileSize(Path("file.txt")), 3u);
    EXPECT_EQ(QELUTILS::FileSize(Path("nothing")), 0u);

    // A folder that does not exist counts as empty, so a true result does not prove that the
    // folder is there.
    EXPECT_TRUE(QELUTILS::IsDirectoryEmpty(Path("nothing")));
    EXPECT_TRUE(QELUTILS::IsDirectoryEmpty(Path("folder")));
    Write("folder/one", 1);
    EXPECT_FALSE(QELUTILS::IsDirectoryEmpty(Path("folder/")));

    // One non-zero half is enough to make a time valid; only both halves at zero are refused.
    EXPECT_TRUE(QELUTILS::ValidFileTime(FILETIME{0, 1}));
    EXPECT_TRUE(QELUTILS::ValidFileTime(FILETIME{1, 0}));
    EXPECT_FALSE(QELUTILS::ValidFileTime(FILETIME{}));
}

TEST_F(QELUTILSFilesTest, WalksSkipDotFoldersAndNeverFollowLinks)
{
    Write("tree/a", 10);
    Write("tree/.hiddenfile", 5); // a file with a dot-name still counts
    Write("tree/sub/b", 20);
    Write("tree/sub/deeper/c", 30);
    Write("tree/.cache/skipped", 1000);
    Write("outside/precious", 7);
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/sub/linkdir").c_str()), 0);
    ASSERT_EQ(symlink(Path("outside/precious").c_str(), Path("tree/linkfile").c_str()), 0);

    // 10 + 5 + 20 + 30 = 65: the 1000 bytes under .cache are skipped, and neither link adds the 7
    // bytes of its target.
    EXPECT_EQ(QELUTILS::DirectorySize(Path("tree")), 65u);
    EXPECT_EQ(QELUTILS::FileCount(Path("tree/"), false), 3u); // a, .hiddenfile, linkfile
    // The recursive count adds b and c to the three files at the top. The link to a folder is
    // neither entered nor counted as a file.
    EXPECT_EQ(QELUTILS::FileCount(Path("tree"), true), 5u);

    // Deleting the tree removes the links, not what they point to. The dot-folder is skipped,
    // so the tree itself stays and the result is false.
    EXPECT_FALSE(QELUTILS::DeleteDirectory(Path("tree"), false));
    EXPECT_TRUE(fs::exists(Path("outside/precious")));
    // symlink_status looks at the entry itself. Plain exists would follow a link and report on the
    // target instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("tree/sub"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("tree/linkfile"))));
    EXPECT_TRUE(fs::exists(Path("tree/.cache/skipped")));
}

TEST_F(QELUTILSFilesTest, DeleteDirectoryResults)
{
    // Nothing to delete is a success, so callers need no existence check beforehand.
    EXPECT_TRUE(QELUTILS::DeleteDirectory(Path("missing"), false));
    Write("d/x", 1);
    Write("d/sub/y", 1);
    // With true as second argument the contents go but the folder stays; the call with false
    // further down removes the folder too.
    EXPECT_TRUE(QELUTILS::DeleteDirectory(Path("d/"), true));
    EXPECT_TRUE(fs::is_directory(Path("d")));
    EXPECT_TRUE(fs::is_empty(Path("d")));
    EXPECT_TRUE(QELUTILS::DeleteDirectory(Path("d"), false));
    EXPECT_FALSE(fs::exists(Path("d")));

    // A failed deletion does not stop the walk but makes the result false.
    if (geteuid() != 0)
    {
        Write("e/locked/z", 1);
        Write("e/free", 1);
        // Without write permission on the folder its entry z cannot be unlinked. Root bypasses
        // this check, hence the guard around the block.
        chmod(Path("e/locked").c_str(), 0555);
        EXPECT_FALSE(QELUTILS::DeleteDirectory(Path("e"), true));
        EXPECT_FALSE(fs::exists(Path("e/free")));
        // Gives the permission back, since z could not be removed by a later cleanup otherwise.
        chmod(Path("e/locked").c_str(), 0755);
    }
}

struct ProgressSeen
{
    std::vector<std::pair<LONGLONG, LONGLONG>> calls; // total, transferred
    BOOL* cancel = nullptr;
    // A negative value switches cancelling off, so a default record only collects calls.
    LONGLONG cancelAt = -1;
};
thread_local ProgressSeen* t_seen = nullptr;

DWORD RecordProgress(LARGE_INTEGER total, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE,
                     HANDLE, LPVOID data)
{
    // The copy supplies no user data, which is why the callback finds its record through t_seen.
    EXPECT_EQ(data, nullptr);
    t_seen->calls.emplace_back(total.QuadPart, transferred.QuadPart);
    if (t_seen->cancel && t_seen->cancelAt >= 0 && transferred.QuadPart >= t_seen->cancelAt)
        *t_seen->cancel = TRUE;
    return PROGRESS_CANCEL; // ignored: only the cancel flag stops a folder copy
}

TEST_F(QELUTILSFilesTest, CopyDirectoryReportsTreeTotals)
{
    Write("src/a", 100);
    Write("src/sub/b", 200);
    Write("src/.git/c", 50);
    // The link target is relative, so the copied link points at the copied file next to it.
    ASSERT_EQ(symlink("a", Path("src/alias").c_str()), 0);
    ProgressSeen seen;
    t_seen = &seen;
    BOOL cancel = FALSE;
    ASSERT_TRUE(QELUTILS::CopyDirectory(Path("src"), Path("out/deep/dst"), &RecordProgress, &cancel, 0));
    EXPECT_EQ(fs::file_size(Path("out/deep/dst/a")), 100u);
    EXPECT_EQ(fs::file_size(Path("out/deep/dst/sub/b")), 200u);
    EXPECT_FALSE(fs::exists(Path("out/deep/dst/.git")));
    EXPECT_TRUE(fs::is_symlink(Path("out/deep/dst/alias")));
    ASSERT_FALSE(seen.calls.empty());
    for (const auto& [total, transferred] : seen.calls)
    {
        // The total covers the whole tree from the first call on: 100 + 200, without the 50 bytes
        // in .git and with nothing for the link.
        EXPECT_EQ(total, 300);
        EXPECT_LE(transferred, 300);
    }
    EXPECT_EQ(seen.calls.back().second, 300);

    // A copy that fails part-way (target file exists) stops with false.
    EXPECT_FALSE(
        QELUTILS::CopyDirectory(Path("src"), Path("out/deep/dst"), nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
    t_seen = nullptr;
}

TEST_F(QELUTILSFilesTest, CopyDirectoryStopsOnCancel)
{
    Write("src/1", 3 << 20);
    Write("src/2", 3 << 20);
    ProgressSeen seen;
    BOOL cancel = FALSE;
    seen.cancel = &cancel;
    // The flag is raised once 1 MiB of the first 3 MiB file is reported, so the copy has to stop
    // in the middle of a file.
    seen.cancelAt = 1 << 20;
    t_seen = &seen;
    EXPECT_FALSE(QELUTILS::CopyDirectory(Path("src"), Path("dst"), &RecordProgress, &cancel, 0));
    t_seen = nullptr;
    EXPECT_EQ(QELUTILS::FileCount(Path("dst"), true), 0u); // the partial file is removed
}

TEST_F(QELUTILSFilesTest, TemporaryFiles)
{
    std::string folder;
    ASSERT_TRUE(QELUTILS::GetTempPathA(folder));
    EXPECT_EQ(folder.back(), '/');
    std::string name;
    ASSERT_TRUE(QELUTILS::GetTempFileNameA(name));
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(name.rfind(folder + "QEL", 0), 0u);
    EXPECT_EQ(QELUTILS::FileExists(name), 1);
    // Asking for a name also creates the file, so the test has to delete it.
    std::remove(name.c_str());
}
} // namespace
