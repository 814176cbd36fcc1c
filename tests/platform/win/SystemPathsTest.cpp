/*
 * Checks where the program looks for its folders, that the last error is kept per thread, and that
 * kernel handles can be closed only once. The path tests work inside a temporary root. The
 * documents test also replaces the environment variables that steer the lookup and rewrites
 * user-dirs.dirs for each row of its table.
 */
#include "win/SystemPaths.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTestRoot.h"
#include "win/KernelObject.h"
#include "win/LastError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

TEST(SystemPaths, TestRootMovesEveryLocation)
{
    testing_support::ScopedTestRoot root;
    const std::string base = root.Path();
    EXPECT_EQ(SystemPaths::InstallRoot(), base + "/install");
    EXPECT_EQ(SystemPaths::AppFolder(), base + "/install/app");
    EXPECT_EQ(SystemPaths::MachineHiveFile(), base + "/install/registry/machine.hive");
    EXPECT_EQ(SystemPaths::UserHiveFile(), base + "/config/qel/user.hive");
    EXPECT_EQ(SystemPaths::UserDataHome(), base + "/data");
    EXPECT_EQ(SystemPaths::Documents(), base + "/documents");
    EXPECT_EQ(SystemPaths::Runtime(), base + "/run");
}

TEST(LastError, IsPerThread)
{
    SetLastError(ERROR_ALREADY_EXISTS);
    // Starts at a value other than ERROR_SUCCESS, so the check proves that the other thread really
    // stored its own result.
    DWORD seenByOther = 1;
    std::thread([&] { seenByOther = GetLastError(); }).join();
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST(KernelObject, HandleClosesOnceAndUnknownHandlesAreRefused)
{
    HANDLE h = RegisterKernelObject(std::make_shared<KernelObject>());
    ASSERT_NE(h, nullptr);
    EXPECT_NE(LookupKernelObject(h), nullptr);
    EXPECT_TRUE(CloseHandle(h));
    // The first close removed the handle from the registry, so the second is refused with an
    // error.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

// Without a test root the documents folder comes from the environment first, then from
// user-dirs.dirs, then ~/Documents; a relative value is not a folder and is passed over.
TEST(SystemPaths, DocumentsFolderFollowsTheEnvironmentThenUserDirs)
{
    testing_support::ScopedTestRoot root;
    const std::string home = root.Path() + "/home";
    const std::string config = root.Path() + "/xdg-config";
    std::filesystem::create_directories(config);
    // Takes the root override away, so that the lookup goes through the environment; root now
    // serves just as a temporary directory.
    const testing_support::ScopedEnv noRoot("QEL_ROOT", nullptr);
    const testing_support::ScopedEnv homeEnv("HOME", home.c_str());
    const testing_support::ScopedEnv configEnv("XDG_CONFIG_HOME", config.c_str());

    struct Case
    {
        const char* Exported;     // null: not in the environment
        const char* UserDirsLine; // null: no user-dirs.dirs
        std::string Expected;
    };
    // The rows also fix two details: a trailing slash is dropped, and an empty value counts as not
    // set.
    const Case cases[] = {
        {"/srv/films/", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", "/srv/films"},
        {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", home + "/Papers"},
        {"relative/films", "XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
        {"", nullptr, home + "/Documents"},
        {nullptr, nullptr, home + "/Documents"},
    };
    for (const Case& c : cases)
    {
        // Scoped to one round, so a row's value does not reach the next.
        const testing_support::ScopedEnv exported("XDG_DOCUMENTS_DIR", c.Exported);
        // Removes the previous row's file, which would otherwise answer for rows without a line; a
        // missing file is no error here.
        std::filesystem::remove(config + "/user-dirs.dirs");
        if (c.UserDirsLine)
            std::ofstream(config + "/user-dirs.dirs") << "# written by a test\n" << c.UserDirsLine << "\n";
        EXPECT_EQ(SystemPaths::Documents(), c.Expected) << (c.Exported ? c.Exported : "(unset)");
    }
}
