#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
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

// Creates a named mutex as a process of the user whose runtime folder is args[1] (no test root)
// would: exit code 0 when the name was free, 1 when it existed, 2 on failure.
QEL_CHILD_MAIN(CreateNamedMutexAsUser)
{
    unsetenv("QEL_ROOT");
    setenv("XDG_RUNTIME_DIR", args.at(1).c_str(), 1);
    HANDLE mutex = CreateMutex(nullptr, FALSE, args.at(0).c_str());
    if (!mutex)
        return 2;
    return GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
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
        {"Global\\name with space", "name%20with%20space"},
        {"Local\\QELMEDIA", "QELMEDIA"},
        {"Other\\name", "Other%5Cname"},
        {"a%2Fb", "a%252Fb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedMutexLock::FileName(c.name), c.file) << c.name;

    ScopedTestRoot root;
    HANDLE mutex = CreateMutex(nullptr, FALSE, "../escape");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(std::filesystem::exists(NamedMutexLock::Folder("../escape") + "/%2E.%2Fescape"));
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

// Another user (played by a process with another runtime folder, as another user's session has)
// does not see this user's names, while the names of the global namespace are one for everybody.
TEST(NamedMutex, UsersHaveTheirOwnNamesAndShareTheGlobalOnes)
{
    ScopedTestRoot root;
    const std::string mine = root.Path() + "/runtime-mine";
    const std::string theirs = root.Path() + "/runtime-theirs";
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(theirs);
    const std::string user = "qel-test-user-" + std::to_string(getpid());
    const std::string global = "Global\\qel-test-global-" + std::to_string(getpid());
    {
        const testing_support::ScopedEnv noRoot("QEL_ROOT", nullptr);
        const testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", mine.c_str());
        HANDLE own = CreateMutex(nullptr, FALSE, user.c_str());
        ASSERT_NE(own, nullptr);
        HANDLE shared = CreateMutex(nullptr, FALSE, global.c_str());
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(NamedMutexLock::Folder(user), mine + "/qel/mutex");
        EXPECT_EQ(NamedMutexLock::Folder(global), "/tmp/qel-mutex");
        EXPECT_EQ(std::filesystem::status(mine + "/qel/mutex").permissions(), std::filesystem::perms::owner_all);

        EXPECT_EQ(testing_support::RunChild("CreateNamedMutexAsUser", {user, theirs}), 0);
        EXPECT_EQ(testing_support::RunChild("CreateNamedMutexAsUser", {global, theirs}), 1);
        // The same user in another process sees both.
        EXPECT_EQ(testing_support::RunChild("CreateNamedMutexAsUser", {user, mine}), 1);
        CloseHandle(own);
        CloseHandle(shared);
        std::filesystem::remove("/tmp/qel-mutex/" + NamedMutexLock::FileName(global));
    }
}

// The user's runtime folder is used only when it is a real folder of this user: a symbolic link
// planted in its place is refused, a folder open to others is closed to them.
TEST(NamedMutex, RuntimeFolderMustBeTheUsersOwn)
{
    ScopedTestRoot root;
    const std::string runtime = root.Path() + "/xdg-runtime";
    const std::string elsewhere = root.Path() + "/elsewhere";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(elsewhere);
    const testing_support::ScopedEnv noRoot("QEL_ROOT", nullptr);
    const testing_support::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.c_str());

    std::filesystem::create_directory_symlink(elsewhere, runtime + "/qel");
    EXPECT_EQ(CreateMutex(nullptr, FALSE, "qel-test-planted"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    std::filesystem::remove(runtime + "/qel");
    std::filesystem::create_directory(runtime + "/qel");
    std::filesystem::permissions(runtime + "/qel", std::filesystem::perms::all);
    HANDLE mutex = CreateMutex(nullptr, FALSE, "qel-test-open");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(std::filesystem::status(runtime + "/qel").permissions(), std::filesystem::perms::owner_all);
    CloseHandle(mutex);
}
