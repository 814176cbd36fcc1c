// Directory changes over inotify: one request at a time completed on its event, records that wait
// for the next request, renames as old/new pairs, a pending request ended by closing, and lost
// changes reported as a request with no bytes.

#include "win/DirectoryChanges.h"
#include "win/FileIo.h"
#include "win/LastError.h"
#include "win/Synch.h"

#include "support/ScopedTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using DirectoryChangeRecords = std::vector<std::pair<DWORD, std::string>>;

// Outside an anonymous namespace: the test files are compiled together in batches.
class DirectoryChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        FFolder = CreateFile(FRoot.Path().c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE(FFolder, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        if (FFolder != INVALID_HANDLE_VALUE)
            CloseHandle(FFolder);
        CloseHandle(FEvent);
    }
    BOOL Start(DWORD Size = 1024,
               DWORD Filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE)
    {
        FBuffer.assign(Size / sizeof(DWORD) + 1, 0);
        FRequest = OVERLAPPED{};
        FRequest.hEvent = FEvent;
        return ReadDirectoryChangesW(FFolder, FBuffer.data(), Size, FALSE, Filter, nullptr, &FRequest, nullptr);
    }
    // The records of a completed request; false when it did not complete within the time.
    bool Finish(DirectoryChangeRecords& Out, DWORD& Bytes, DWORD Milliseconds = 60000)
    {
        if (WaitForSingleObject(FEvent, Milliseconds) != WAIT_OBJECT_0)
            return false;
        if (!GetOverlappedResult(FFolder, &FRequest, &Bytes, FALSE))
            return false;
        const auto* Base = reinterpret_cast<const BYTE*>(FBuffer.data());
        for (DWORD Offset = 0; Bytes > 0;)
        {
            const auto* Info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(Base + Offset);
            Out.emplace_back(Info->Action, std::string(Info->FileName, Info->FileNameLength));
            if (!Info->NextEntryOffset)
                break;
            Offset += Info->NextEntryOffset;
        }
        return true;
    }
    // Requests until Count records came or a request times out.
    DirectoryChangeRecords Collect(std::size_t Count, DWORD Size = 1024)
    {
        DirectoryChangeRecords All;
        DWORD Bytes = 0;
        while (All.size() < Count && Start(Size) && Finish(All, Bytes))
        {}
        return All;
    }
    std::string Path(const std::string& Name) const { return FRoot.Path() + "/" + Name; }

    testing_support::ScopedTestRoot FRoot;
    HANDLE FEvent = nullptr;
    HANDLE FFolder = INVALID_HANDLE_VALUE;
    std::vector<DWORD> FBuffer;
    OVERLAPPED FRequest;
};

TEST_F(DirectoryChangesTest, ReportsAddedWrittenRenamedAndRemovedEntries)
{
    // Changes made before the request wait for it.
    std::ofstream(Path("new.txt")) << "text";
    std::filesystem::create_directory(Path("sub"));
    std::filesystem::rename(Path("new.txt"), Path("renamed.txt"));
    std::filesystem::remove(Path("renamed.txt"));
    const DirectoryChangeRecords Got = Collect(6);
    const DirectoryChangeRecords Expected = {{FILE_ACTION_ADDED, "new.txt"},
                                             {FILE_ACTION_MODIFIED, "new.txt"},
                                             {FILE_ACTION_ADDED, "sub"},
                                             {FILE_ACTION_RENAMED_OLD_NAME, "new.txt"},
                                             {FILE_ACTION_RENAMED_NEW_NAME, "renamed.txt"},
                                             {FILE_ACTION_REMOVED, "renamed.txt"}};
    EXPECT_EQ(Got, Expected);
}

TEST_F(DirectoryChangesTest, RecordsThatDoNotFitWaitForTheNextRequest)
{
    for (const char* Name : {"first-file", "second-file", "third-file"})
        std::ofstream(Path(Name)).close();
    // 12 bytes of header and the name, rounded to 4: one 24-byte record a request.
    const DirectoryChangeRecords Got = Collect(6, 24);
    ASSERT_EQ(Got.size(), 6u);
    EXPECT_EQ(Got[0], (std::pair<DWORD, std::string>{FILE_ACTION_ADDED, "first-file"}));
    EXPECT_EQ(Got[5], (std::pair<DWORD, std::string>{FILE_ACTION_MODIFIED, "third-file"}));
}

TEST_F(DirectoryChangesTest, TheFilterChoosesTheReportedChanges)
{
    std::filesystem::create_directory(Path("folder"));
    std::ofstream(Path("file")) << "x";
    ASSERT_TRUE(Start(1024, FILE_NOTIFY_CHANGE_DIR_NAME));
    DirectoryChangeRecords Got;
    DWORD Bytes = 0;
    ASSERT_TRUE(Finish(Got, Bytes));
    EXPECT_EQ(Got, (DirectoryChangeRecords{{FILE_ACTION_ADDED, "folder"}}));
}

TEST_F(DirectoryChangesTest, ClosingEndsAPendingRequestAndASecondRequestIsRefused)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD Bytes = 0;
    EXPECT_FALSE(GetOverlappedResult(FFolder, &FRequest, &Bytes, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    std::vector<DWORD> Other(64);
    OVERLAPPED Second{};
    Second.hEvent = FEvent;
    EXPECT_FALSE(ReadDirectoryChangesW(FFolder, Other.data(), 256, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, nullptr,
                                       &Second, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    CloseHandle(FFolder);
    EXPECT_EQ(WaitForSingleObject(FEvent, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(GetOverlappedResult(FFolder, &FRequest, &Bytes, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    FFolder = INVALID_HANDLE_VALUE;
}

TEST_F(DirectoryChangesTest, LostChangesCompleteTheNextRequestWithNoBytes)
{
    // While no request runs, changes wait in the kernel's queue until the watch's reader takes
    // them into its own list. More changes than both hold together are lost, however far the
    // reader got (on a busy machine it may lag far behind): each file is two changes, added and
    // written.
    std::size_t KernelQueue = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> KernelQueue;
    const std::size_t Changes = KernelQueue + DirectoryChanges::MaxWaitingChanges + 1000;
    for (std::size_t I = 0; I < Changes / 2; ++I)
        std::ofstream(Path("f" + std::to_string(I))).close();
    // Requests hand out the changes that came before the loss, then one completes with no bytes;
    // it must come before more records than there were changes.
    DirectoryChangeRecords Got;
    DWORD Bytes = 1;
    while (Bytes != 0 && Got.size() <= Changes)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Finish(Got, Bytes)) << Got.size() << " records so far";
    }
    EXPECT_EQ(Bytes, 0u);
    EXPECT_LT(Got.size(), Changes);
}

TEST(DirectoryChanges, OnlyExistingFoldersOpen)
{
    testing_support::ScopedTestRoot Root;
    std::ofstream(Root.Path() + "/file") << "x";
    struct TCase
    {
        std::string Path;
        DWORD Error;
    };
    for (const TCase& Case :
         {TCase{Root.Path() + "/missing", ERROR_PATH_NOT_FOUND}, TCase{Root.Path() + "/file", ERROR_DIRECTORY}})
    {
        EXPECT_EQ(CreateFile(Case.Path.c_str(), FILE_LIST_DIRECTORY, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), Case.Error) << Case.Path;
    }
}
