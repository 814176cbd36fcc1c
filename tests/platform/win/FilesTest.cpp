/*
 * Runs the file functions on real files below a temporary root and checks both their results and
 * the error codes they leave: attributes, searching, reading and writing, copying, moving, folders
 * and temporary names. Later tests cover the writer that replaces a file whole through a temporary
 * file, the removal of temporaries that killed writers left, and the capped reading of regular
 * files. That last check runs in a child process, since a faulty read could block for ever. Error
 * codes are read straight after the call that set them, as a later call may overwrite them.
 */
#include "win/Files.h"
#include "win/AtomicFileWriter.h"
#include "win/FileFind.h"
#include "win/FileIo.h"
#include "win/LastError.h"
#include "win/RegularFile.h"

#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// GoogleTest builds a new fixture object for each test, so every test starts with its own root and
// no files from another. The helpers take names relative to that root.
class FilesTest : public ::testing::Test
{
protected:
    testing_support::ScopedTestRoot root;
    std::string Path(const std::string& name) const { return root.Path() + "/" + name; }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line runs. An existing file is truncated first.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // A file that cannot be opened reads as an empty string, so a comparison with "" does not show
    // whether the file exists.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Collects the names a mask finds. The set drops order and duplicates, and it is empty when
    // nothing matched or the search could not start.
    std::set<std::string> Find(const std::string& mask) const
    {
        std::set<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile((root.Path() + "/" + mask).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFile has already filled in the first entry, so it is stored before the next one
        // is asked for.
        do
        {
            names.insert(data.cFileName);
        } while (FindNextFile(find, &data));
        // FindNextFile returns false at the end of the list and on a failure alike; only the error
        // code tells them apart, and it is read before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        FindClose(find);
        return names;
    }
};

TEST_F(FilesTest, AttributesOfFilesFoldersAndDotNames)
{
    Write("a.txt", "x");
    Write(".hidden", "x");
    mkdir(Path("dir").c_str(), 0777);
    // Equality and not a bit test: the normal attribute is only valid alone, so no other bit may
    // be set.
    EXPECT_EQ(GetFileAttributes(Path("a.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(Path("dir/").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(GetFileAttributes(Path(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributes(Path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    chmod(Path("a.txt").c_str(), 0444);
    // Root may write whatever the mode bits say, so the read-only attribute is expected only for
    // an ordinary user.
    if (geteuid() != 0)
    {
        EXPECT_TRUE(GetFileAttributes(Path("a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    }
}

TEST_F(FilesTest, FindListsDotEntriesFirstAndMatchesMasks)
{
    Write("one.mem", "1");
    Write("TWO.MEM", "22");
    Write("noext", "");
    mkdir(Path("sub").c_str(), 0777);
    EXPECT_EQ(Find("*.*"), (std::set<std::string>{".", "..", "one.mem", "TWO.MEM", "noext", "sub"}));
    EXPECT_EQ(Find("*.mem"), (std::set<std::string>{"one.mem", "TWO.MEM"}));
    EXPECT_EQ(Find("???.mem"), (std::set<std::string>{"one.mem", "TWO.MEM"}));
    EXPECT_EQ(Find("o*"), (std::set<std::string>{"one.mem"}));
    EXPECT_TRUE(Find("*.xyz").empty());

    WIN32_FIND_DATA data;
    // Walked by hand because the set returned by Find cannot show that "." and ".." come first.
    HANDLE find = FindFirstFile(Path("*.*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, ".");
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(FindNextFile(find, &data));
    EXPECT_STREQ(data.cFileName, "..");
    FindClose(find);

    // A mask without wildcards finds the one entry of that name; its two bytes of text give a size
    // of 2 in the low half and 0 in the high half.
    find = FindFirstFile(Path("TWO.MEM").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 2u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(find);

    EXPECT_EQ(FindFirstFile(Path("nowhere/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A file's creation time is when it was made: later writes and changes of its status (a rename, a
// change of its rights) leave it, as the attribute query and the find functions report it.
TEST_F(FilesTest, CreationTimeIsWhenTheFileWasMadeNotItsLastChange)
{
    Write("made.txt", "x");
    struct statx birth
    {};
    // statx can succeed without a birth time; the kernel sets the STATX_BTIME bit in the returned
    // mask only when it filled the field in, so both have to be checked.
    if (statx(AT_FDCWD, Path("made.txt").c_str(), 0, STATX_BTIME, &birth) != 0 || !(birth.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the file system keeps no birth times";
    // The pause puts the later write measurably after the creation, so a creation time taken from
    // the last write or status change would differ from the birth time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(Path("made.txt"), std::ios::app) << "y";
    chmod(Path("made.txt").c_str(), 0600);
    ASSERT_EQ(std::rename(Path("made.txt").c_str(), Path("kept.txt").c_str()), 0);
    const auto Ticks = [](const FILETIME& time) {
        return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // Converts Unix time to FILETIME, which counts 100-nanosecond ticks from 1601: add the seconds
    // between 1601 and 1970, multiply by ten million, then add the nanoseconds divided by 100. A
    // birth at second 1 and 500 ns gives 116444736010000005.
    const std::uint64_t Born = (static_cast<std::uint64_t>(birth.stx_btime.tv_sec) + 11644473600ULL) * 10000000ULL +
                               birth.stx_btime.tv_nsec / 100;

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesEx(Path("kept.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(Ticks(data.ftCreationTime), Born);
    // 50 ms are 500,000 ticks: the write came well after the making.
    EXPECT_GE(Ticks(data.ftLastWriteTime), Born + 400000);
    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile(Path("kept.txt").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Ticks(found.ftCreationTime), Born);
    FindClose(find);
}

TEST_F(FilesTest, LinkToFolderIsReportedAsLink)
{
    mkdir(Path("target").c_str(), 0777);
    ASSERT_EQ(symlink(Path("target").c_str(), Path("link").c_str()), 0);
    WIN32_FIND_DATA data;
    // The search must describe the link itself and not only the folder behind it.
    HANDLE find = FindFirstFile(Path("link").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    // The mask drops other attribute bits, so that only the two that mark a link to a folder are
    // compared.
    EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    // Removing the link leaves the folder it pointed to.
    EXPECT_TRUE(RemoveDirectory(Path("link").c_str()));
    EXPECT_EQ(GetFileAttributes(Path("target").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FilesTest, CreateReadWriteSeekAndDispositions)
{
    const std::string name = Path("data.bin");
    // Windows would demand sector-sized transfers with this flag; here the 11-byte write below has
    // to succeed all the same.
    HANDLE file = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_FLAG_NO_BUFFERING, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    // Five back from the end of 11 bytes is position 6, where "world" begins.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    // Sixteen bytes are asked for and five remain. A short read at the end of the file is a
    // success, and only the returned count tells how much of the buffer is valid.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    // Starts at 1 so that the 0 expected below proves the call wrote the high half.
    DWORD high = 1;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    LARGE_INTEGER position{};
    LARGE_INTEGER to{};
    to.QuadPart = 6;
    EXPECT_TRUE(SetFilePointerEx(file, to, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 6);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // A handle that is already closed must be refused.
    EXPECT_FALSE(CloseHandle(file));

    EXPECT_EQ(CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // Opening succeeds and still sets an error code, which is how a caller learns that the file
    // was there before. Its old contents are gone, as the empty read below shows.
    file = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr)); // opened for writing only
    CloseHandle(file);
    EXPECT_EQ(Read("data.bin"), "");
    EXPECT_EQ(CreateFile(Path("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Handed to the progress callback as its untyped data pointer: the test sets how the callback
// should behave and reads back how often it ran. The cancel pointer must be set whenever
// cancelAfterFirstChunk is, since the callback writes through it unchecked.
struct ProgressLog
{
    int calls = 0;
    bool cancelAfterFirstChunk = false;
    BOOL* cancel = nullptr;
    DWORD answer = PROGRESS_CONTINUE;
};

// Counts every call, the stream switch included, but raises the cancel flag only after a finished
// chunk, so that the copy is stopped once data has been written. The answer is returned for each
// call, so PROGRESS_CANCEL already applies at the first one.
DWORD RecordProgress(LARGE_INTEGER total, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD reason,
                     HANDLE, HANDLE, LPVOID data)
{
    auto* log = static_cast<ProgressLog*>(data);
    ++log->calls;
    EXPECT_LE(transferred.QuadPart, total.QuadPart);
    if (reason == CALLBACK_CHUNK_FINISHED && log->cancelAfterFirstChunk)
        *log->cancel = TRUE;
    return log->answer;
}

TEST_F(FilesTest, CopyFileExProgressCancelAndOverwriteRules)
{
    // Three megabytes and five bytes, so that the last chunk is a short one: with chunks of one
    // megabyte that is three full ones and a rest of 5 bytes. With the stream switch this makes
    // the five calls expected below.
    Write("src.bin", std::string(3 * 1024 * 1024 + 5, 'x'));
    ProgressLog log;
    BOOL cancel = FALSE;
    ASSERT_TRUE(CopyFileEx(Path("src.bin").c_str(), Path("dst.bin").c_str(), RecordProgress, &log, &cancel, 0));
    EXPECT_EQ(log.calls, 5); // stream switch and four chunks
    EXPECT_EQ(Read("dst.bin").size(), 3u * 1024 * 1024 + 5);

    EXPECT_FALSE(CopyFileEx(Path("src.bin").c_str(), Path("dst.bin").c_str(), nullptr, nullptr, nullptr,
                            COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

    // Cancelled through the flag and through the answer: no partial target is left.
    ProgressLog cancelling;
    // The callback and the copy share the same flag: the callback sets it during the first chunk
    // and the copy has to notice it by itself, as the answer still says to go on.
    cancelling.cancelAfterFirstChunk = true;
    cancelling.cancel = &cancel;
    EXPECT_FALSE(CopyFileEx(Path("src.bin").c_str(), Path("c1.bin").c_str(), RecordProgress, &cancelling, &cancel, 0));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_EQ(GetFileAttributes(Path("c1.bin").c_str()), INVALID_FILE_ATTRIBUTES);
    ProgressLog refusing;
    refusing.answer = PROGRESS_CANCEL;
    // The flag is still TRUE from the copy before, so none is passed here; only the callback's
    // answer can stop this copy.
    EXPECT_FALSE(CopyFileEx(Path("src.bin").c_str(), Path("c2.bin").c_str(), RecordProgress, &refusing, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_EQ(GetFileAttributes(Path("c2.bin").c_str()), INVALID_FILE_ATTRIBUTES);

    // A copy onto itself would truncate the source.
    EXPECT_FALSE(CopyFile(Path("src.bin").c_str(), Path("./src.bin").c_str(), FALSE));
    // "./src.bin" is a different text for the same file, so comparing the two names as given would
    // not have caught it. The full size shows that the source was not opened for truncation.
    EXPECT_EQ(Read("src.bin").size(), 3u * 1024 * 1024 + 5);
}

TEST_F(FilesTest, MoveDeleteAndFolders)
{
    Write("a", "A");
    Write("b", "B");
    // The refused move must leave both files as they were, since the replacing move below needs
    // "a" as its source.
    EXPECT_FALSE(MoveFile(Path("a").c_str(), Path("b").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileEx(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read("b"), "A");

    // CreateDirectory makes only the last folder of a path, and "x" is missing. ForceDirectories
    // below makes all three levels and accepts the trailing slash.
    EXPECT_FALSE(CreateDirectory(Path("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(Files::ForceDirectories(Path("x/y/z/")));
    EXPECT_FALSE(CreateDirectory(Path("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(RemoveDirectory(Path("x").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // "x" is a folder, and DeleteFile removes only files.
    EXPECT_FALSE(DeleteFile(Path("x").c_str()));
    EXPECT_TRUE(DeleteFile(Path("b").c_str()));
    EXPECT_FALSE(DeleteFile(Path("b").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, TempPathTempFileAndFullPath)
{
    char buffer[MAX_PATH];
    // On success the returned length leaves out the closing null, so length - 1 is the last
    // character.
    const DWORD length = GetTempPath(MAX_PATH, buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[length - 1], '/');
    // When the buffer is too small, the result is the size needed with the closing null, hence one
    // more than before.
    EXPECT_EQ(GetTempPath(1, buffer), length + 1); // size needed

    char first[MAX_PATH];
    char second[MAX_PATH];
    // Only the first three letters of the prefix are used, so "QELX" gives "QEL". With 0 as the
    // number the function picks a free name and creates the file, which is why the second call
    // cannot get the same name.
    ASSERT_NE(GetTempFileName(root.Path().c_str(), "QELX", 0, first), 0u);
    ASSERT_NE(GetTempFileName(root.Path().c_str(), "QEL", 0, second), 0u);
    EXPECT_STRNE(first, second);
    const std::string name = first;
    // The extra 1 skips the slash between the root and the file name.
    EXPECT_EQ(name.substr(root.Path().size() + 1, 3), "QEL");
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    EXPECT_EQ(GetFileAttributes(first), FILE_ATTRIBUTE_NORMAL);

    // The "." is dropped, ".." takes "b" away with it, and the trailing slash stays. At the root
    // there is nothing above to go to, so "/.." remains "/".
    EXPECT_EQ(Files::FullPath("/a/./b/../c/"), "/a/c/");
    EXPECT_EQ(Files::FullPath("/.."), "/");
    char full[MAX_PATH];
    LPSTR part = nullptr;
    ASSERT_GT(GetFullPathName("/x/y/../file.txt", MAX_PATH, full, &part), 0u);
    EXPECT_STREQ(full, "/x/file.txt");
    // The part pointer points into the buffer just filled, at the last name, so it is valid only
    // as long as that buffer.
    EXPECT_STREQ(part, "file.txt");
}
} // namespace

// A replaced file keeps its permissions and a new one gets the chosen mode; a write that fails
// (here the rename, as the target is a folder) says which step failed and leaves nothing behind.
TEST_F(FilesTest, AtomicFileWriterReplacesWholeFilesOrNothing)
{
    Write("kept", "old");
    ::chmod(Path("kept").c_str(), 0600);
    Files::AtomicFileWriter replace(Path("kept"));
    // Write returns 0 or an errno value, so the failures below are compared with errno constants
    // directly.
    ASSERT_EQ(replace.Write("new content"), 0);
    EXPECT_EQ(Read("kept"), "new content");
    struct stat st
    {};
    ASSERT_EQ(::stat(Path("kept").c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(replace.Written().st_ino, st.st_ino) << "the open file is the one now in place";

    Files::AtomicFileWriter create(Path("new"));
    create.SetNewFileMode(0640);
    // Empty content is still a save: the file has to appear, with a size of 0.
    ASSERT_EQ(create.Write(""), 0);
    ASSERT_EQ(::stat(Path("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 0);

    ASSERT_TRUE(std::filesystem::create_directory(Path("folder")));
    Files::AtomicFileWriter onFolder(Path("folder"));
    EXPECT_EQ(onFolder.Write("x"), EISDIR);
    // The temporary file could be made beside the folder, so the failure belongs to the later
    // step. With the missing parent folder below there is no place for a temporary file, and the
    // first step fails instead.
    EXPECT_EQ(onFolder.FailedStep(), Files::AtomicFileWriter::Step::Write);
    Files::AtomicFileWriter noFolder(Path("missing/file"));
    EXPECT_EQ(noFolder.Write("x"), ENOENT);
    EXPECT_EQ(noFolder.FailedStep(), Files::AtomicFileWriter::Step::CreateTemporary);
    // The whole folder is listed instead of looking for one name, so a leftover of any name would
    // show up, dotted ones too.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"folder", "kept", "new"}));
}

// A file kept elsewhere (a synced folder, say) and linked in its place is saved through the link:
// the link stays a link and the file it points to holds the save.
TEST_F(FilesTest, AtomicFileWriterSavesThroughSymbolicLinks)
{
    ASSERT_TRUE(std::filesystem::create_directory(Path("synced")));
    Write("synced/settings.xml", "old");
    ::chmod(Path("synced/settings.xml").c_str(), 0600);
    Write("synced/favorites.xml", "old");
    ::chmod(Path("synced/favorites.xml").c_str(), 0604);
    // One way of reaching a file through links. Target is the file that must hold the save in the
    // end, and Mode the permissions it must then have.
    struct Case
    {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links; // name -> what it holds, the saved name first
        const char* Target;
        mode_t Mode;
    };
    // The cases share one root, so each uses names of its own. The existing targets have modes
    // 0600 and 0604 while the writer is given 0640, so a mode taken from the wrong place shows. In
    // the chain, favorites.xml leads to chain.xml and from there to the file in "synced". The last
    // link points at nothing yet, so its target is created with 0640.
    const Case cases[] = {
        {"absolute link", {{"settings.xml", Path("synced/settings.xml")}}, "synced/settings.xml", 0600},
        {"relative links in a chain",
         {{"favorites.xml", "chain.xml"}, {"chain.xml", "synced/favorites.xml"}},
         "synced/favorites.xml",
         0604},
        {"link to a file not made yet", {{"user.hive", "synced/user.hive"}}, "synced/user.hive", 0640},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (const auto& [name, text] : c.Links)
            std::filesystem::create_symlink(text, Path(name));
        Files::AtomicFileWriter writer(Path(c.Links.front().first));
        // Set for every case, but it may only take effect where the target does not exist yet.
        writer.SetNewFileMode(0640);
        ASSERT_EQ(writer.Write("saved"), 0);
        for (const auto& [name, text] : c.Links)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(Path(name))) << name;
            // Comparing the stored text as well shows that the link was not replaced by another
            // one, for instance one with its path resolved.
            EXPECT_EQ(std::filesystem::read_symlink(Path(name)).string(), text) << name;
        }
        EXPECT_EQ(Read(c.Target), "saved");
        struct stat st
        {};
        ASSERT_EQ(::stat(Path(c.Target).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode) << "a replaced file keeps its mode";
        // The same inode number means that the file the writer wrote is the one now at the target,
        // not a copy of it.
        EXPECT_EQ(writer.Written().st_ino, st.st_ino);
    }
    // Links that go round are refused; nothing is written.
    std::filesystem::create_symlink("loop-b", Path("loop-a"));
    // The first link points to the second and the second back to the first, so following them
    // never reaches a file and has to end with ELOOP.
    std::filesystem::create_symlink("loop-a", Path("loop-b"));
    Files::AtomicFileWriter loop(Path("loop-a"));
    EXPECT_EQ(loop.Write("x"), ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("loop-a")));

    // No temporary file is left anywhere; one a killed writer left beside the file a link points
    // to goes at the next start, as it does beside a plain file.
    for (const char* folder : {"", "synced"})
        for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    Write("synced/.settings.xml.tmp-a1B2c3", "partial");
    // Access and modification time, both one hour back, so that the leftover counts as old.
    const timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, Path("synced/.settings.xml.tmp-a1B2c3").c_str(), past, 0);
    // The name given is the link's, while the leftover lies in "synced" beside the real file, so
    // the link has to be followed to find the folder to clean.
    Files::RemoveStaleTemporaries(Path("settings.xml"));
    EXPECT_FALSE(std::filesystem::exists(Path("synced/.settings.xml.tmp-a1B2c3")));
    EXPECT_EQ(Read("synced/settings.xml"), "saved");
}

TEST_F(FilesTest, StaleTemporariesOfKilledWritersAreRemovedAndNothingElse)
{
    // What a writer killed between its temporary file and the rename leaves, beside look-alikes.
    const std::string target = Path("user.hive");
    Write("user.hive", "current");
    // One file beside the target and whether cleaning may remove it. Old and Locked describe the
    // state the test puts it in.
    struct Case
    {
        const char* Name;
        bool Old;
        bool Locked; // a writer still at work holds its lock
        bool Removed;
    };
    // Only the first file meets every condition; each of the others misses one. In turn they are
    // too new, locked, too short after ".tmp-", of the right length but with a hyphen, without the
    // leading dot, and named after another file.
    const Case cases[] = {
        {".user.hive.tmp-a1B2c3", true, false, true},   {".user.hive.tmp-Young1", false, false, false},
        {".user.hive.tmp-Busy12", true, true, false},   {".user.hive.tmp-abc", true, false, false},
        {".user.hive.tmp-abc-de", true, false, false},  {"user.hive.tmp-a1B2c3", true, false, false},
        {".other.hive.tmp-a1B2c3", true, false, false},
    };
    const timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    // The descriptors stay open until the checks are done, because closing one releases its lock.
    std::vector<int> locks;
    for (const Case& c : cases)
    {
        Write(c.Name, "partial");
        // The time is set after the text is written, since writing would bring the modification
        // time back to now.
        if (c.Old)
            ::utimensat(AT_FDCWD, Path(c.Name).c_str(), past, 0);
        if (c.Locked)
        {
            // A flock lock belongs to the open file description, so this one also conflicts with a
            // separate open of the same file in this very process, as the cleaning would make.
            locks.push_back(::open(Path(c.Name).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
    }
    // A folder of the pattern is no temporary file.
    ASSERT_TRUE(std::filesystem::create_directory(Path(".user.hive.tmp-Folder")));
    ::utimensat(AT_FDCWD, Path(".user.hive.tmp-Folder").c_str(), past, 0);

    Files::RemoveStaleTemporaries(target);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(Path(c.Name)), !c.Removed) << c.Name;
    EXPECT_TRUE(std::filesystem::exists(Path(".user.hive.tmp-Folder")));
    EXPECT_EQ(Read("user.hive"), "current");
    for (int fd : locks)
        ::close(fd);
}

namespace
{
// In a process of its own (a reader that waited on the pipe or read the device without end would
// hang or fill the test): every kind of file in place of a file of the system's own, read with a
// cap of 64 bytes. 0 when each gave what it should; what did not on standard output.
QEL_CHILD_MAIN(ReadEveryKindOfFile)
{
    // The test passes its root as the only argument; at() throws if it is missing.
    const std::string folder = args.at(0);
    // Exactly the cap is still read whole; the file below, one byte longer, is the smallest that
    // must be refused.
    std::ofstream(folder + "/cap") << std::string(64, 'a');
    std::ofstream(folder + "/beyond") << std::string(65, 'b');
    std::ofstream(folder + "/empty").close();
    ::mkfifo((folder + "/pipe").c_str(), 0644);
    // The device never reaches an end, and it hides behind a link, so the kind of file has to be
    // judged by what the link leads to.
    std::filesystem::create_symlink("/dev/zero", folder + "/zero");
    std::filesystem::create_directory(folder + "/folder");
    using Status = Files::RegularFile::Status;
    // What reading each path must give. A Size of npos means that the length is not known
    // beforehand, and some content is enough. A path below a plain file counts as missing too, but
    // keeps its own reason.
    const struct
    {
        std::string Path;
        Status Expected;
        std::size_t Size;
        const char* Reason;
    } cases[] = {
        {folder + "/cap", Status::Read, 64, ""},
        {folder + "/empty", Status::Read, 0, ""},
        {folder + "/beyond", Status::TooLarge, 0, "larger than 64 bytes"},
        {folder + "/pipe", Status::NotRegular, 0, "not a regular file"},
        {folder + "/zero", Status::NotRegular, 0, "not a regular file"},
        {folder + "/folder", Status::NotRegular, 0, "not a regular file"},
        {folder + "/missing", Status::Missing, 0, "No such file or directory"},
        {folder + "/cap/below", Status::Missing, 0, "Not a directory"},
        // Kernel files tell no size: read to their end, or refused once they run past the cap.
        {"/proc/self/oom_score_adj", Status::Read, std::string::npos, ""},
        {"/proc/self/maps", Status::TooLarge, 0, "larger than 64 bytes"},
    };
    int failures = 0;
    for (const auto& c : cases)
    {
        const Files::RegularFile file = Files::RegularFile::Read(c.Path, 64);
        // Refused files expect a size of 0, so no partly read bytes may come back with them.
        const bool sized = c.Size == std::string::npos ? !file.Bytes().empty() : file.Bytes().size() == c.Size;
        if (file.GetStatus() != c.Expected || !sized || file.Reason() != c.Reason)
        {
            std::cout << c.Path << ": status " << static_cast<int>(file.GetStatus()) << ", " << file.Bytes().size()
                      << " bytes, \"" << file.Reason() << "\"" << std::endl;
            // Goes on after a mismatch, so that one run prints every path that went wrong.
            ++failures;
        }
    }
    // The exit code is all that the parent checks; the details are in the printed lines.
    return failures == 0 ? 0 : 1;
}
} // namespace

TEST_F(FilesTest, OnlyRegularFilesWithinTheCapAreReadAndNothingWaits)
{
    // The name is matched as text with the one given to QEL_CHILD_MAIN above, so the two have to
    // be changed together.
    const pid_t child = testing_support::SpawnChild("ReadEveryKindOfFile", {root.Path()});
    ASSERT_GT(child, 0);
    // The wait has a limit, so a child stuck on the pipe cannot hold up the whole test run.
    EXPECT_EQ(testing_support::WaitChildFor(child, 60), 0);
}
