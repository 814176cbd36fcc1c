/*
 * Pins down the exact results of the time-to-text and text-to-time conversions, the number
 * padding, the placeholder and string helpers and the stopwatch. Most tests compare literal inputs
 * with literal outputs, and one sends times through text and back. The tests that read the current
 * time create a fake clock first, so that their result does not depend on how fast they run.
 */
#include "utils/QELStopWatch.h"
#include "utils/QELUTILSText.h"
#include "utils/QELUTILSTime.h"
#include "utils/TextPlacement.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>
#include <limits>
#include <regex>

namespace
{
TEST(TimeTextTest, TimeToStrCutsFractionDigits)
{
    struct Case
    {
        std::int32_t ms;
        int precision;
        const char* text;
    };
    // Digits are cut, not rounded: 1999 ms at precision 1 gives 1.9. Negative times become zero, a
    // precision above 3 still gives three digits, and hours grow past two digits instead of
    // wrapping at a day.
    for (const Case& c :
         {Case{-5, 2, "00:00:00.00"}, Case{1999, 1, "00:00:01.9"}, Case{1999, 2, "00:00:01.99"},
          Case{3723004, 1, "01:02:03.0"}, Case{3723004, 3, "01:02:03.004"}, Case{3723004, 7, "01:02:03.004"},
          Case{360000000, 0, "100:00:00"}, Case{59999, 0, "00:00:59"}})
        EXPECT_EQ(QELUTILS::TimeToStr(c.ms, c.precision), c.text) << c.ms << " precision " << c.precision;
}

TEST(TimeTextTest, ClockTextKeepsToTheThirtyTwoBitRange)
{
    struct Case
    {
        double ms;
        const char* text;
    };
    // Values past the 32-bit range stop at 2147483647 ms, which is 2147483 s or 596:31:23. NaN and
    // negative input give zero.
    for (const Case& c : {Case{-1500.0, "00:00:00"}, Case{3723999.9, "01:02:03"}, Case{1e12, "596:31:23"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "00:00:00"}})
        EXPECT_EQ(QELUTILS::ClockText(c.ms), c.text) << c.ms;
}

TEST(TimeTextTest, StrToTimeTakesFractionAsMilliseconds)
{
    struct Case
    {
        const char* text;
        std::int32_t ms;
    };
    // The fraction is read as a plain count of milliseconds, so ".5" and ".05" both add 5. Parts
    // fill from the hours down, an unreadable part counts as zero, and 999 hours (3596400000 ms)
    // saturates at the 32-bit maximum.
    for (const Case& c : {Case{"00:00:01.500", 1500}, Case{"00:00:01.5", 1005}, Case{"00:00:01.05", 1005},
                          Case{"12:34", 12 * 3600000 + 34 * 60000}, Case{"7", 7 * 3600000}, Case{"", 0}, Case{"x", 0},
                          Case{"01:02:03", 3723000}, Case{"1:2:x", 3720000},
                          Case{"999:00:00", std::numeric_limits<std::int32_t>::max()},
                          Case{"99999999999999999999999:00", std::numeric_limits<std::int32_t>::max()}})
        EXPECT_EQ(QELUTILS::StrToTime(c.text), c.ms) << c.text;
}

TEST(TimeTextTest, StrToTimeReadsBackWhatTimeToStrWroteWithMilliseconds)
{
    // The counter has 64 bits because the last step goes past the 32-bit maximum. Three digits are
    // needed for the way back: "01.99" would be read as 1099 ms.
    for (std::int64_t ms = 0; ms <= std::numeric_limits<std::int32_t>::max(); ms += 99991 * 7 + 3)
        ASSERT_EQ(QELUTILS::StrToTime(QELUTILS::TimeToStr(std::int32_t(ms), 3)), ms);
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(QELUTILS::StrToTime(QELUTILS::TimeToStr(max, 3)), max);
    EXPECT_EQ(QELUTILS::StrToTime(QELUTILS::TimeToStr(1, 3)), 1);
}

TEST(TimeTextTest, FormatTimeLayouts)
{
    // The index is the layout number. The 65000 ms row shows which layouts drop zero hours: 0, 4
    // and 8 keep them.
    const char* const long3723004[] = {"1:02:03.004", "1:02:03.004", "1:2:03.004", "1:2:3.4", "1:2:3.4",
                                       "1:2:3.4",     "1:2:3.4",     "1:2:3.4",    "01:02:03"};
    const char* const short65000[] = {"0:01:05.000", "01:05.000", "1:05.000", "1:5.0",   "0:1:5.0",
                                      "1:5.0",       "1:5.0",     "1:5.0",    "00:01:05"};
    for (int layout = 0; layout <= 8; ++layout)
    {
        EXPECT_EQ(QELUTILS::FormatTime(3723004, layout), long3723004[layout]) << layout;
        EXPECT_EQ(QELUTILS::FormatTime(65000, layout), short65000[layout]) << layout;
    }
    // Layout numbers outside 0 to 8 fall back to layout 0.
    EXPECT_EQ(QELUTILS::FormatTime(65000, 9), "0:01:05.000");
    EXPECT_EQ(QELUTILS::FormatTime(65000, -1), "0:01:05.000");
}

TEST(TimeTextTest, NumberPadding)
{
    // With width -1 a zero vanishes together with its separator. Other widths are minimums, so 123
    // at width 2 is not shortened.
    EXPECT_EQ(QELUTILS::LongToString(0, -1, ":"), "");
    EXPECT_EQ(QELUTILS::LongToString(5, -1, ":"), "5:");
    EXPECT_EQ(QELUTILS::LongToString(7, 3, ""), "007");
    EXPECT_EQ(QELUTILS::LongToString(42, 3, "."), "042.");
    EXPECT_EQ(QELUTILS::LongToString(7, 2, ":"), "07:");
    EXPECT_EQ(QELUTILS::LongToString(123, 2, ""), "123");
    EXPECT_EQ(QELUTILS::LongToStr(42, 5), "00042");
    EXPECT_EQ(QELUTILS::LongToStr(123456, 3), "123456");
}

TEST(TimeTextTest, TimeTextToMs)
{
    EXPECT_EQ(TimeTextToMs("01:30:15"), 5415000);
    // Unlike StrToTime, this reader gives 0 unless all three parts are there with two digits each.
    EXPECT_EQ(TimeTextToMs("1:30:15"), 0);
    EXPECT_EQ(TimeTextToMs("01:30"), 0);
    EXPECT_EQ(TimeTextToMs("ab:cd:ef"), 0);
}

TEST(TimeTextTest, GetDateTimeUsesTheClock)
{
    WinKernel::FakeClock clock;
    const String text = QELUTILS::GetDateTime();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d_\d\d\.\d\d\.\d\d)"))) << text;
    // In this format "nn" is the minutes, since "mm" is the month.
    EXPECT_EQ(text, FormatDateTime("yyyy-mm-dd_hh.nn.ss", Now()));
}

TEST(TextTest, FormatStringReplacesInOrder)
{
    EXPECT_EQ(QELUTILS::FormatString("%2 of %1", "3", "10", ""), "10 of 3");
    // An inserted text is searched again for later placeholders: %1 becomes "%2", which becomes
    // "second".
    EXPECT_EQ(QELUTILS::FormatString("%1", "%2", "second", ""), "second");
    EXPECT_EQ(QELUTILS::FormatString("%10", "a", "", ""), "a0");
    EXPECT_EQ(QELUTILS::FormatString("%3%3 %1", "x", "y", "z"), "zz x");
    EXPECT_EQ(QELUTILS::FormatString("100%", "x", "y", "z"), "100%");
}

TEST(TextTest, StringHelpers)
{
    EXPECT_DOUBLE_EQ(QELUTILS::StringToDouble("12.25"), 12.25);
    EXPECT_DOUBLE_EQ(QELUTILS::StringToDouble("3,5"), 3.5);
    EXPECT_DOUBLE_EQ(QELUTILS::StringToDouble("7"), 7);
    EXPECT_DOUBLE_EQ(QELUTILS::StringToDouble(""), 0);
    EXPECT_EQ(QELUTILS::MakeQuotedString("a b"), "\"a b\"");
    EXPECT_EQ(QELUTILS::MakeQuotedString("\"a b\""), "\"a b\"");
    EXPECT_EQ(QELUTILS::MakeQuotedString("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(QELUTILS::ConvertToInternetSafe("a b\r\nc"), "a%20b\r%0d%0ac");
    EXPECT_EQ(QELUTILS::LastString("one\ntwo\nthree"), "three");
    // A closing line end belongs to the last line and stays in the result.
    EXPECT_EQ(QELUTILS::LastString("one\ntwo\n"), "two\n");
    EXPECT_EQ(QELUTILS::LastString("single"), "single");
}

TEST(StopWatchTest, ReadingsGrowAndStartResets)
{
    WinKernel::FakeClock clock;
    QELStopWatch watch;
    watch.Start();
    clock.Advance(1500);
    const double first = watch.Stop();
    EXPECT_NEAR(first, 1.5, 0.01);
    clock.Advance(500);
    // Stop only reads the time since Start and lets the watch run on: 1500 ms and 500 ms more read
    // as 2.0 seconds.
    EXPECT_NEAR(watch.Stop(), 2.0, 0.01);
    watch.Start();
    EXPECT_NEAR(watch.Stop(), 0.0, 0.01);
}
} // namespace
