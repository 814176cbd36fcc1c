#include "support/ScopedTestRoot.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/SystemPaths.h"

#include <gtest/gtest.h>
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
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}
