#include "core/CLogs.h"
#include "core/CErrorInfo.h"

#include "support/ScopedTestRoot.h"
#include "vcl/TFormatSettings.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
std::string ReadAll(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// UTC as local time and "hh:nn:ss" as the long time format, so the fake wall time of 12:00:00
// UTC shows as "12:00:00".
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* Old = std::getenv("TZ"))
            FOldZone = Old, FHadZone = true;
        setenv("TZ", "UTC", 1);
        tzset();
        FOldFormat = FormatSettings.LongTimeFormat;
        FormatSettings.LongTimeFormat = "hh:nn:ss";
        FLogName = FRoot.Path() + "/data/sub/app.log";
    }
    void TearDown() override
    {
        FormatSettings.LongTimeFormat = FOldFormat;
        if (FHadZone)
            setenv("TZ", FOldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    testing_support::ScopedTestRoot FRoot;
    WinKernel::FakeClock FClock;
    std::string FLogName;

private:
    std::string FOldZone, FOldFormat;
    bool FHadZone = false;
};
} // namespace

TEST_F(LogTest, OffWritesNothing)
{
    CLogs Log;
    Log.SetFileName(FLogName);
    EXPECT_FALSE(Log.WriteLine("Start Application"));
    EXPECT_FALSE(std::filesystem::exists(FLogName));
}

TEST_F(LogTest, LineFormatTagAndContinuation)
{
    CLogs Log;
    Log.SetFileName(FLogName);
    Log.SetEnabled(true); // creates the missing folders and an empty file
    ASSERT_TRUE(std::filesystem::exists(FLogName));
    EXPECT_EQ(ReadAll(FLogName), "");

    EXPECT_TRUE(Log.WriteLine("Start Application"));
    Log.SetTag("setting:");
    FClock.Advance(3723000); // 1 h 2 min 3 s
    EXPECT_TRUE(Log.WriteLine("Record path changed"));
    Log.SetTag("");
    EXPECT_TRUE(Log.Write("first", false));
    EXPECT_TRUE(Log.WriteLine(" second"));
    // Two writes without a line end: two stamps on one line.
    EXPECT_TRUE(Log.Write("a", false));
    EXPECT_TRUE(Log.Write("b", false));
    EXPECT_TRUE(Log.WriteLine(""));

    EXPECT_EQ(ReadAll(FLogName), "12:00:00 Start Application\r\n"
                                 "13:02:03 setting: Record path changed\r\n"
                                 "13:02:03 first second\r\n"
                                 "13:02:03 a13:02:03 b\r\n");
}

TEST_F(LogTest, SwitchingOnEmptiesTheFileAndADeletedFileStopsTheLog)
{
    std::filesystem::create_directories(std::filesystem::path(FLogName).parent_path());
    std::ofstream(FLogName) << "previous run\r\n";

    CLogs Log;
    Log.SetFileName(FLogName);
    Log.SetEnabled(true);
    EXPECT_EQ(ReadAll(FLogName), "");
    Log.WriteLine("one");
    Log.SetEnabled(true); // even when already on
    EXPECT_EQ(ReadAll(FLogName), "");

    std::filesystem::remove(FLogName);
    EXPECT_FALSE(Log.WriteLine("lost"));
    EXPECT_FALSE(std::filesystem::exists(FLogName));
    Log.SetFileName(FLogName); // a new name while on starts the file again
    EXPECT_TRUE(Log.WriteLine("back"));
    EXPECT_EQ(ReadAll(FLogName), "12:00:00 back\r\n");
}

TEST_F(LogTest, FileThatCannotBeCreatedSwitchesTheLogOff)
{
    std::filesystem::create_directories(FLogName); // a folder where the file should be
    CLogs Log;
    Log.SetFileName(FLogName + "/../app.log/"); // cannot be created as a file
    Log.SetEnabled(true);
    EXPECT_FALSE(Log.Enabled());
}

TEST_F(LogTest, VersionLine)
{
    CLogs Log;
    Log.SetFileName(FLogName);
    Log.SetEnabled(true);
    Log.LogFileVersion(QEL_VERSION_FIXTURE, "QEL Morvik");
    Log.LogFileVersion(FLogName, "Log"); // a file without a version block
    EXPECT_EQ(ReadAll(FLogName), "12:00:00 QEL Morvik ver. 5.1.0.3\r\n"
                                 "12:00:00 Log - read file version error\r\n");
}

TEST_F(LogTest, TwoThreadsWritingKeepTheirLinesWhole)
{
    CLogs Log;
    Log.SetFileName(FLogName);
    Log.SetEnabled(true);
    CErrorInfo Errors;
    Errors.SetHandler([&](const std::string& Text) { Log.WriteLine(Text); });

    constexpr int Lines = 200;
    std::thread Tuner([&] {
        for (int I = 0; I < Lines; ++I)
            Errors.SetError(-3, "stream stalled");
    });
    for (int I = 0; I < Lines; ++I)
    {
        Log.Write("user", false);
        Log.WriteLine(" line");
        (void)Errors.Description();
    }
    Tuner.join();

    std::istringstream Text(ReadAll(FLogName));
    std::string Line;
    // A line the user-interface thread left open is ended by the other thread's line; its
    // continuation then stands on a line of its own.
    int User = 0, Continued = 0, Error = 0;
    while (std::getline(Text, Line))
    {
        if (Line == "12:00:00 error: num -3; descr - stream stalled\r")
            ++Error;
        else if (Line == "12:00:00 user line\r")
            ++User, ++Continued;
        else if (Line == "12:00:00 user\r")
            ++User;
        else if (Line == "12:00:00  line\r")
            ++Continued;
        else
            ADD_FAILURE() << "torn line: " << Line;
    }
    EXPECT_EQ(User, Lines);
    EXPECT_EQ(Continued, Lines);
    EXPECT_EQ(Error, Lines);
}
