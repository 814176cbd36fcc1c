#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/NamedMutexLock.h"
#include "win/Synch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using testing_support::ScopedTestRoot;
using WinKernel::NamedMutexLock;

namespace
{
const char* const InstanceName = "QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D";

bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
} // namespace

// Holds a named mutex until killed; writes the file args[1] once it holds it.
QEL_CHILD_MAIN(HoldNamedMutex)
{
    HANDLE mutex = CreateMutex(nullptr, FALSE, args.at(0).c_str());
    if (!mutex || GetLastError() != ERROR_SUCCESS)
        return 2;
    std::ofstream(args.at(1)) << "holding";
    for (;;)
        pause();
}

TEST(NamedMutex, SecondCreationInTheProcessFindsItAndGetsAHandle)
{
    ScopedTestRoot root;
    HANDLE first = CreateMutex(nullptr, FALSE, "QELMEDIA");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, TRUE, "QELMEDIA");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Both handles name one object; bInitialOwner was ignored for the existing name.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(second));

    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, "QELMEDIA");
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(first);
    CloseHandle(second);

    HANDLE again = CreateMutex(nullptr, FALSE, "QELMEDIA");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "free once every handle is closed";
    CloseHandle(again);
    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, "QELMEDIA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(NamedMutex, HeldByAnotherProcessUntilThatProcessIsKilled)
{
    ScopedTestRoot root;
    const std::string ready = root.Path() + "/child-holds";
    const pid_t child = testing_support::SpawnChild("HoldNamedMutex", {InstanceName, ready});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForFile(ready));

    HANDLE taken = CreateMutex(nullptr, FALSE, InstanceName);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(taken);
    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, InstanceName);
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);

    kill(child, SIGKILL);
    EXPECT_EQ(testing_support::WaitChild(child), 128 + SIGKILL);

    HANDLE mine = CreateMutex(nullptr, FALSE, InstanceName);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // And now the name is ours: a new process sees it taken.
    const std::string ready2 = root.Path() + "/child2-holds";
    EXPECT_EQ(testing_support::RunChild("HoldNamedMutex", {InstanceName, ready2}), 2);
    CloseHandle(mine);
}

TEST(NamedMutex, NamesCannotLeaveTheLockFolder)
{
    struct Case
    {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"QELTarvel", "QELTarvel"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {".", "%2E"},
        {"..", "%2E."},
        {"Global\\name with space", "Global%5Cname%20with%20space"},
        {"a%2Fb", "a%252Fb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedMutexLock::FileName(c.name), c.file) << c.name;

    ScopedTestRoot root;
    HANDLE mutex = CreateMutex(nullptr, FALSE, "../escape");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(std::filesystem::exists(NamedMutexLock::Folder() + "/%2E.%2Fescape"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "/run/escape"));
    CloseHandle(mutex);
}

TEST(NamedMutex, OverlongNamesFail)
{
    ScopedTestRoot root;
    const std::string name(300, 'x');
    EXPECT_EQ(CreateMutex(nullptr, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}
