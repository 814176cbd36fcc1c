/*
 * Checks the conversions between numbers, dates and text against tables of worked results. Most
 * tests hand a TFormatSettings to the function under test; Format takes none, so its tests swap
 * the global FormatSettings through a guard that puts it back. The invariant settings and a
 * variant with swapped separators show which results depend on the locale. The last test covers
 * date arithmetic on the day count that the date functions share.
 */
#include "vcl/DateUtils.h"
#include "vcl/EConvertError.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs a test with FormatSettings replaced, and puts the original back.
class FormatSettingsGuard
{
public:
    // The old settings are copied in the initialiser, before the body overwrites them. Keep the
    // guard in a named variable: a temporary would restore them at the end of its own statement.
    explicit FormatSettingsGuard(const TFormatSettings& S) : FSaved(FormatSettings) { FormatSettings = S; }
    ~FormatSettingsGuard() { FormatSettings = FSaved; }

private:
    TFormatSettings FSaved;
};

// The invariant settings with comma and point in each other's place, so a routine that ignores the
// settings gives a visibly different text.
TFormatSettings Comma()
{
    TFormatSettings S = TFormatSettings::Invariant();
    S.DecimalSeparator = ',';
    S.ThousandSeparator = '.';
    return S;
}
} // namespace

TEST(Format, Specifiers)
{
    FormatSettingsGuard Guard(TFormatSettings::Invariant());
    struct Case
    {
        String Expected, Actual;
    };
    // Width counts the sign, so %03d turns -7 into "-07", while precision counts digits only, so
    // %.4d turns -42 into "-0042". Precision in %e counts significant digits, unlike C: %.2e of 15
    // is "1.5E+001". An index such as %0:s also moves the position for what follows, so the plain
    // %s after it takes argument 1. The star takes its width, 4, from the arguments.
    const Case Cases[] = {
        {"07:05 -07 125", Format("%02d:%02d %03d %02d", 7, 5, -7, 125)},
        {"   42|42   |", Format("%5d|%-5d|", 42, 42)},
        {"-0042", Format("%.4d", -42)},
        {"4294967295", Format("%u", -1)},
        {"FF 0000FF FFFFFFFF", Format("%x %.6x %x", 255, 255, -1)},
        {"3.14 3.1416 3", Format("%.2f %.4f %.0f", 3.14159, 3.14159, 3.14159)},
        {"2.50", Format("%f", 2.5)},
        {"1,234,567.89", Format("%n", 1234567.891)},
        {"$1,234.50 ($2.00)", Format("%m %m", 1234.5, -2.0)},
        {"1.00000000000000E+003", Format("%e", 1000.0)},
        {"1.5E+001", Format("%.2e", 15.0)},
        {"0.1 1E20 1.5E-5 123456", Format("%g %g %g %g", 0.1, 1e20, 0.000015, 123456.0)},
        {"abc|ab|  abc", Format("%s|%.2s|%5s", "abc", String("abc"), "abc")},
        {"b a b", Format("%1:s %0:s %s", "a", "b")},
        {"   7", Format("%*d", 4, 7)},
        {"100% x", Format("100%% %s", "x")},
        {"C", Format("%s", 'C')},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(C.Actual, C.Expected);
}

TEST(Format, MismatchedOrMissingArgumentsRaise)
{
    EXPECT_THROW(Format("%d", 1.5), EConvertError);
    // An integer is not converted for %f, just as a fraction is not cut down for %d above.
    EXPECT_THROW(Format("%f", 1), EConvertError);
    EXPECT_THROW(Format("%s", 1), EConvertError);
    // The second %d has no argument left.
    EXPECT_THROW(Format("%d %d", 1), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
    // A percent sign with nothing after it is an error too, not literal text.
    EXPECT_THROW(Format("%", 1), EConvertError);
}

TEST(Format, UsesTheDecimalSeparator)
{
    FormatSettingsGuard Guard(Comma());
    // 2.25 is exact in binary, so this is a true tie, and it goes away from zero.
    EXPECT_EQ(Format("%.1f", 2.25), "2,3");
    EXPECT_EQ(Format("%n", 1234.5), "1.234,50");
}

TEST(FormatFloat, Pictures)
{
    struct Case
    {
        const char* Format;
        double Value;
        const char* Expected;
    };
    // A 0 always prints a digit and a # only when one is needed: 0.5 gives "0.5" with "0.##" but
    // ".5" with ".##". Semicolons part the pictures for positive, negative and zero values, so
    // -1.25 takes "(0.0)" and becomes "(1.3)". Rounding works on decimal digits: 1.005 is stored
    // slightly too small but must still give "1.01". A negative value that rounds to zero loses
    // its sign.
    const Case Cases[] = {
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.5, "2.50"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#0.##", 1.0, "1"},
        {"#0.##", 1.456, "1.46"},
        {"0.##", 0.5, "0.5"},
        {".##", 0.5, ".5"},
        {".##", 0.0, "0"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"000", 7, "007"},
        {"00-00", 1234, "12-34"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"0.0;(0.0);'zero'", -1.25, "(1.3)"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"'Vol: '0%", 42, "Vol: 42%"},
        {"", 0.1, "0.1"},
        {"#", 0, "0"},
        {"0.00", -0.001, "0.00"},
        // A carry through a run of nines, and rounding where no digit is kept.
        {"0.00", 9.996, "10.00"},
        {"0", 99.5, "100"},
        {"0.0", 0.96, "1.0"},
        {"0", 0.5, "1"},
        {"0.0", 0.04, "0.0"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatFloat(C.Format, C.Value, TFormatSettings::Invariant()), C.Expected)
            << "FormatFloat(\"" << C.Format << "\", " << C.Value << ")";
    EXPECT_EQ(FormatFloat("0.##", 1.5, Comma()), "1,5");
}

TEST(FloatToStrF, Formats)
{
    const TFormatSettings S = TFormatSettings::Invariant();
    EXPECT_EQ(FloatToStrF(3.14159, ffFixed, 4, 2, S), "3.14");
    // Precision is applied before the decimals: four significant digits make 123.5, which two
    // decimals then show as "123.50".
    EXPECT_EQ(FloatToStrF(123.456, ffFixed, 4, 2, S), "123.50");
    EXPECT_EQ(FloatToStrF(9999.0, ffFixed, 4, 2, S), "9999.00");
    // Five digits before the point exceed a precision of 4, so the fixed format gives way to an
    // exponent.
    EXPECT_EQ(FloatToStrF(12345.0, ffFixed, 4, 2, S), "1.235E4");
    // Here the last number is the least count of exponent digits, hence "E+03".
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2, S), "1.235E+03");
    EXPECT_EQ(FloatToStrF(-1234.5, ffNumber, 15, 1, S), "-1,234.5");
    // The sum is a little above 0.3 in binary; fifteen digits round that away.
    EXPECT_EQ(FloatToStrF(0.1 + 0.2, ffGeneral, 15, 0, S), "0.3");
    EXPECT_EQ(FloatToStr(0.0001, S), "0.0001");
    // 0.0001 is still written out, and one power of ten lower the exponent form begins.
    EXPECT_EQ(FloatToStr(0.00001, S), "1E-5");
    EXPECT_EQ(FloatToStr(-0.0, S), "0");
    EXPECT_EQ(FloatToStr(NAN, S), "NAN");
}

TEST(StrToNumber, IntegersAndFloats)
{
    struct Case
    {
        const char* Text;
        int Expected;
        bool Ok;
    };
    // A sign may stand before the hex prefix. Hex may fill all 32 bits, so $FFFFFFFF is -1, but
    // the decimal 2147483648 is one past the largest int and fails. A prefix without digits fails
    // as well.
    const Case Ints[] = {{"42", 42, true},    {" -17 ", -17, true},    {"$FF", 255, true},       {"0x1f", 31, true},
                         {"-$10", -16, true}, {"$FFFFFFFF", -1, true}, {"2147483648", 0, false}, {"12abc", 0, false},
                         {"", 0, false},      {"1.5", 0, false},       {"0x", 0, false}};
    for (const Case& C : Ints)
    {
        int V = 0;
        EXPECT_EQ(TryStrToInt(C.Text, V), C.Ok) << C.Text;
        // The value is compared only after a success; what a failed call leaves in V is not laid
        // down here.
        if (C.Ok)
        {
            EXPECT_EQ(V, C.Expected) << C.Text;
        }
    }
    EXPECT_THROW(StrToInt("abc"), EConvertError);
    EXPECT_EQ(StrToIntDef("abc", 7), 7);
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
    EXPECT_EQ(IntToHex(255, 4), "00FF");

    EXPECT_DOUBLE_EQ(StrToFloat("1.5", TFormatSettings::Invariant()), 1.5);
    // Blanks around the number are skipped, and -2,25 times ten is -22.5.
    EXPECT_DOUBLE_EQ(StrToFloat(" -2,25e1 ", Comma()), -22.5);
    // The point is not accepted as a fallback once the separator is a comma.
    EXPECT_THROW(StrToFloat("1.5", Comma()), EConvertError);
    EXPECT_THROW(StrToFloat("inf", TFormatSettings::Invariant()), EConvertError);
    EXPECT_THROW(StrToFloat("", TFormatSettings::Invariant()), EConvertError);
}

TEST(FormatDateTime, Patterns)
{
    TFormatSettings S = TFormatSettings::Invariant();
    // The slash stands for DateSeparator, so this format prints points between the fields.
    S.ShortDateFormat = "dd/mm/yyyy";
    S.DateSeparator = '.';
    S.LongTimeFormat = "hh:nn:ss";
    S.ShortTimeFormat = "hh:nn";
    const TDateTime T = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    struct Case
    {
        const char* Format;
        const char* Expected;
    };
    // The same mm means minutes after an hour and months elsewhere, as "hh:mm" and "yyyy-mm-dd"
    // show. An am/pm mark turns 14 into 2 and is written in the case the pattern uses. "c" joins
    // the short date and the long time, "ddddd" is the short date alone and "t" the short time.
    // Quoted text is copied as it stands.
    const Case Cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045"},
        {"d/m/yy", "5.3.24"},
        {"hh:mm", "14:07"},
        {"nn:ss", "07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AMPM", "2:07 PM"},
        {"h a/p", "2 p"},
        {"ddd, d mmm yyyy", "Tue, 5 Mar 2024"},
        {"dddd mmmm", "Tuesday March"},
        {"c", "05.03.2024 14:07:09"},
        {"ddddd t", "05.03.2024 14:07"},
        {"'hh' \"nn\" hh", "hh nn 14"},
        {"yyyymmdd_hhnnss", "20240305_140709"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatDateTime(C.Format, T, S), C.Expected) << C.Format;
    // At exactly midnight "c" leaves the time out.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), S), "05.03.2024");
    // Hour 0 is 12 on the twelve-hour clock.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 5, 0, 0), S), "12:05 am");
    EXPECT_EQ(DateTimeToStr(T, S), "05.03.2024 14:07:09");
    EXPECT_EQ(TimeToStr(T, S), "14:07:09");
}

TEST(StrToDateTime, ReadsWhatDateTimeToStrWrites)
{
    TFormatSettings S = TFormatSettings::Invariant();
    S.ShortDateFormat = "dd/mm/yyyy";
    S.DateSeparator = '.';
    const TDateTime T = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    TDateTime R;
    ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(T, S), R, S));
    // Values count days, so this tolerance is just under a tenth of a millisecond.
    EXPECT_NEAR(R.Val, T.Val, 1e-9);
    ASSERT_TRUE(TryStrToDateTime("5.3.2024 2:07 PM", R, S));
    EXPECT_NEAR(R.Val, EncodeDateTime(2024, 3, 5, 14, 7, 0, 0).Val, 1e-9);
    // A time without a date gives day 0, and the ".5" is half a second, so 500 milliseconds.
    ASSERT_TRUE(TryStrToDateTime("10:30:15.5", R, S));
    EXPECT_NEAR(R.Val, EncodeTime(10, 30, 15, 500).Val, 1e-9);
    // In turn: a day the month lacks, an hour past 23, the wrong separator, no text, trailing
    // text, and an hour that does not fit with PM.
    for (const char* Bad : {"31.02.2024", "5.3.2024 25:00", "5-3-2024", "", "5.3.2024 x", "13:00 PM"})
        EXPECT_FALSE(TryStrToDateTime(Bad, R, S)) << Bad;
    // The order of the fields comes from ShortDateFormat: month first makes 3/5 the fifth of
    // March.
    S.ShortDateFormat = "m/d/yyyy";
    S.DateSeparator = '/';
    ASSERT_TRUE(TryStrToDate("3/5/2024", R, S));
    // Exact comparison works because a date without a time is a whole number.
    EXPECT_EQ(R.Val, EncodeDate(2024, 3, 5).Val);
    S.ShortDateFormat = "yyyy-mm-dd";
    S.DateSeparator = '-';
    ASSERT_TRUE(TryStrToDate("2024-03-05", R, S));
    EXPECT_EQ(R.Val, EncodeDate(2024, 3, 5).Val);
}

TEST(FormatSettings, TakenFromTheLocale)
{
    // C and POSIX keep the fixed defaults; a locale the system lacks does too.
    EXPECT_EQ(TFormatSettings::Create("C").ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(TFormatSettings::Create("xx_NOWHERE.UTF-8").DecimalSeparator, '.');
    const TFormatSettings S = TFormatSettings::Create("de_DE.UTF-8");
    // Without the locale Create gives the defaults, whose separator is a point, so the comma tells
    // whether it is installed.
    if (S.DecimalSeparator != ',')
        GTEST_SKIP() << "the de_DE locale is not installed";
    EXPECT_EQ(S.DateSeparator, '.');
    EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2024, 3, 5), S), "05.03.2024");
}

TEST(DateUtils, EncodeDecodeAndSteps)
{
    // Day 0 of the count; earlier dates are negative.
    EXPECT_EQ(EncodeDate(1899, 12, 30).Val, 0);
    EXPECT_EQ(EncodeDate(2000, 1, 1).Val, 36526);
    EXPECT_EQ(EncodeDate(1899, 12, 29).Val, -1);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    WORD Y, M, D, H, N, S, Z;
    // The last millisecond of a leap day: a rounding slip would carry into the first of March.
    DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), Y, M, D, H, N, S, Z);
    EXPECT_EQ((std::vector<int>{Y, M, D, H, N, S, Z}), (std::vector<int>{2024, 2, 29, 23, 59, 59, 999}));
    // Before 1899-12-30 the time of day is the absolute fraction: -1.25 is 29 Dec 1899, 06:00.
    DecodeDateTime(-1.25, Y, M, D, H, N, S, Z);
    EXPECT_EQ((std::vector<int>{Y, M, D, H}), (std::vector<int>{1899, 12, 29, 6}));
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3); // Tuesday
    // Sunday is 1, and this date is day -6, so the weekday must also come out right for negative
    // values.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
    // 3600 single steps make one hour and cross the year's end, from 23:59:59 to 00:59:59. The
    // .000 expected below shows that no error builds up over the steps.
    TDateTime T = EncodeDateTime(2024, 12, 31, 23, 59, 59, 0);
    for (int I = 0; I < 3600; ++I)
        T = IncSecond(T);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", T), "2025-01-01 00:59:59.000");
    // The second time is the earlier one, yet the distance is positive.
    EXPECT_EQ(SecondsBetween(T, IncMinute(T, -2)), 120);
}
