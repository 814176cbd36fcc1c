/*
 * Checks that the country queries of GetLocaleInfo follow LC_ALL, and that OutputDebugString
 * leaves stderr empty when no debugger is attached. ScopedLocaleEnv sets the variable before the
 * queries and restores it on scope exit, so no case leaks into the next. The environment belongs
 * to the whole process, so no other thread may read or change it while these tests run.
 */
#include "win/Locale.h"
#include "win/DebugOutput.h"
#include "win/LastError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace locale_test
{
// Sets LC_ALL for one test and puts the old value back.
class ScopedLocaleEnv
{
public:
    explicit ScopedLocaleEnv(const char* Value)
    {
        // The text is copied at once, since the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* Old = std::getenv("LC_ALL"))
            FOld = Old, FHadOld = true;
        setenv("LC_ALL", Value, 1);
    }
    ~ScopedLocaleEnv()
    {
        if (FHadOld)
            setenv("LC_ALL", FOld.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::string FOld;
    // Tells an unset LC_ALL from one set to an empty string, which FOld alone cannot.
    bool FHadOld = false;
};

TEST(LocaleTest, EnglishCountryFromTheLocalesTerritory)
{
    struct Case
    {
        const char* Locale;
        const char* Country;
    };
    const Case Cases[] = {
        {"en_GB.UTF-8", "United Kingdom"},
        {"de_DE@euro", "Germany"},
        {"ru_RU.KOI8-R", "Russia"},
        {"en_us.utf8", "United States"},
        {"pt_BR", "Brazil"},
        {"C", ""},
        {"POSIX", ""},
        {"en_XX.UTF-8", ""},
        {"en_GBR.UTF-8", ""},
    };
    for (const Case& C : Cases)
    {
        ScopedLocaleEnv Env(C.Locale);
        char Buffer[64] = "untouched";
        const int Written = GetLocaleInfo(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY, Buffer, sizeof Buffer);
        if (*C.Country)
        {
            // The count includes the terminating null: Germany gives 7 + 1 = 8.
            EXPECT_EQ(Written, static_cast<int>(std::string(C.Country).size()) + 1) << C.Locale;
            EXPECT_STREQ(Buffer, C.Country) << C.Locale;
        }
        else
        {
            EXPECT_EQ(Written, 0) << C.Locale;
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << C.Locale;
        }
    }
}

TEST(LocaleTest, BufferSizeIsAskedAndChecked)
{
    ScopedLocaleEnv Env("en_GB.UTF-8");
    // With size 0 the call returns the size needed: 14 characters of United Kingdom plus the null.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, nullptr, 0), 15);
    char Small[8] = "";
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, Small, sizeof Small), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char Code[3] = "";
    // Two letters and the null fill the three bytes, so an exact fit must succeed.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME, Code, sizeof Code), 3);
    EXPECT_STREQ(Code, "GB");
    EXPECT_EQ(GetLocaleInfo(0x0409, LOCALE_SENGCOUNTRY, Small, sizeof Small), 0);
}

// Without a debugger attached (as in a test run) the debugger output writes nothing: the
// terminal of a program stays quiet.
TEST(DebugOutputTest, ReachesNoTerminalWithoutADebugger)
{
    if (IsDebuggerPresent())
        GTEST_SKIP() << "a debugger is attached";
    testing::internal::CaptureStderr();
    OutputDebugString("PREVIEW ON");
    OutputDebugString("second\n");
    OutputDebugString(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
} // namespace locale_test
