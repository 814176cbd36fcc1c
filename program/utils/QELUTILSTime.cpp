/*
 * Turns millisecond counts into clock texts and back. On the way out SplitTime cuts a count into
 * parts, which TimeToStr joins with fixed formats and FormatTime passes through LongToString with
 * the widths of its layout table; ClockText limits its value and goes through TimeToStr. On the
 * way back StrToTime moves one position through the text with ScanLong and ScanLiteral, then adds
 * up the parts in 64 bits before it narrows the sum. Nothing is kept between calls.
 */
#include "utils/QELUTILSTime.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsFormat.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace QELUTILS
{
namespace
{
// These four are the widths LongToString understands. Omit and Plain differ only for a zero: Omit
// drops it with its suffix, Plain writes "0".
constexpr int Omit = -1;
constexpr int Plain = 0;
constexpr int TwoDigits = 2;
constexpr int ThreeDigits = 3;

struct TimeParts
{
    long Hours;
    long Minutes;
    long Seconds;
    long MSeconds;
};

// Each remainder takes off the larger units before the division: 3723004 gives 1 hour, 2 minutes,
// 3 seconds and 4 milliseconds. Division rounds toward zero, so a negative time would give
// negative parts; TimeToStr rules that out before it calls.
TimeParts SplitTime(std::int32_t ms)
{
    return TimeParts{ms / 3600000, (ms % 3600000) / 60000, (ms % 60000) / 1000, ms % 1000};
}

// Reads one "%ld" at pos as scanf does: leading blanks, an optional sign, digits. A value beyond
// the range of 64 bits stays at its limit.
bool ScanLong(const String& text, std::size_t& pos, std::int64_t& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::size_t start = pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digits = pos;
    std::int64_t result = 0;
    bool saturated = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
    {
        const int digit = text[pos] - '0';
        // Tested before the multiplication, because signed overflow is undefined. result * 10 +
        // digit fits as long as result is not above (max - digit) / 10. After saturation the loop
        // still consumes the remaining digits, so pos ends behind the number and the next
        // separator can be matched.
        if (!saturated && result > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            saturated = true;
        if (!saturated)
            result = result * 10 + digit;
        ++pos;
    }
    if (pos == digits)
    {
        // Without digits a sign is given back, while the blanks skipped before it stay consumed.
        // value is not touched, so the caller's preset 0 remains.
        pos = start;
        return false;
    }
    if (saturated)
        result = std::numeric_limits<std::int64_t>::max();
    value = negative ? -result : result;
    return true;
}

bool ScanLiteral(const String& text, std::size_t& pos, char literal)
{
    if (pos < text.size() && text[pos] == literal)
    {
        ++pos;
        return true;
    }
    return false;
}

// a * b + c without overflow, kept at the limits of 64 bits.
std::int64_t SaturatingMulAdd(std::int64_t a, std::int64_t b, std::int64_t c)
{
    std::int64_t product = 0;
    std::int64_t sum = 0;
    // The builtin reports overflow by returning true. The true product is then beyond one of the
    // limits, and the signs of the factors tell which one.
    if (__builtin_mul_overflow(a, b, &product))
        product = (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max();
    // A sum can overflow only when both terms have the same sign, so the sign of c alone picks the
    // limit.
    if (__builtin_add_overflow(product, c, &sum))
        sum = c < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return sum;
}
} // namespace

String GetDateTime()
{
    WORD year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDateTime(Now(), year, month, day, hour, minute, second, msec);
    return Format("%d-%.2d-%.2d_%.2d.%.2d.%.2d", int(year), int(month), int(day), int(hour), int(minute), int(second));
}

String FormatTime(std::int32_t ms, int layout)
{
    struct Layout
    {
        int Hours, Minutes, Seconds, MSeconds;
    };
    // Indexed by the layout number, so the order of the rows matters. Omit acts on each part by
    // itself: 65000 ms is "0:1:5.0" in layout 4 but "1:5.0" in layout 6, where the zero hours
    // vanish together with their colon.
    static const Layout Layouts[9] = {
        {Plain, TwoDigits, TwoDigits, ThreeDigits}, // 0
        {Omit, TwoDigits, TwoDigits, ThreeDigits},  // 1
        {Omit, Omit, TwoDigits, ThreeDigits},       // 2
        {Omit, Omit, Omit, Plain},                  // 3
        {Plain, Plain, Plain, Plain},               // 4
        {Omit, Plain, Plain, Plain},                // 5
        {Omit, Omit, Plain, Plain},                 // 6
        {Omit, Omit, Omit, Plain},                  // 7
        {TwoDigits, TwoDigits, TwoDigits, Plain},   // 8: milliseconds not shown
    };
    // Keeps the index inside the nine rows.
    if (layout < 1 || layout > 8)
        layout = 0;
    const Layout& l = Layouts[layout];
    const TimeParts parts = SplitTime(ms);
    String text = LongToString(parts.Hours, l.Hours, ":") + LongToString(parts.Minutes, l.Minutes, ":");
    // Layout 8 ends with the seconds, so they get an empty suffix instead of the point that leads
    // to the milliseconds.
    if (layout == 8)
        return text + LongToString(parts.Seconds, l.Seconds, "");
    return text + LongToString(parts.Seconds, l.Seconds, ".") + LongToString(parts.MSeconds, l.MSeconds, "");
}

String TimeToStr(std::int32_t ms, int precision)
{
    if (ms < 0)
        ms = 0;
    const TimeParts parts = SplitTime(ms);
    String fraction;
    // Integer division cuts the fraction: 987 ms gives ".9", ".98" or ".987" for precision 1, 2 or
    // 3.
    if (precision == 1)
        fraction = Format(".%d", int(parts.MSeconds / 100));
    else if (precision == 2)
        fraction = Format(".%.2d", int(parts.MSeconds / 10));
    else if (precision != 0)
        fraction = Format(".%.3d", int(parts.MSeconds));
    return Format("%.2d:%.2d:%.2d", int(parts.Hours), int(parts.Minutes), int(parts.Seconds)) + fraction;
}

String ClockText(double ms)
{
    // Written so that a time that is not a number gives 0 too.
    constexpr double Largest = std::numeric_limits<std::int32_t>::max();
    // The argument order matters: min and max return their first argument when a comparison is
    // false, so a NaN passes through min and then loses to 0.0 in max. The limits must be applied
    // before the cast, since converting a double outside the 32-bit range is undefined.
    return TimeToStr(static_cast<std::int32_t>(std::max(0.0, std::min(ms, Largest))), 0);
}

std::int32_t StrToTime(const String& text)
{
    if (text.empty())
        return 0;
    std::int64_t values[4] = {0, 0, 0, 0};
    const char separators[3] = {':', ':', '.'};
    std::size_t pos = 0;
    if (!ScanLong(text, pos, values[0]))
        return 0;
    // Stops at the first missing separator or number and keeps what was read so far: "1:30" is one
    // hour and 30 minutes, 5400000 ms. Blanks are accepted before a number but not before a
    // separator.
    for (int i = 1; i < 4; ++i)
    {
        if (!ScanLiteral(text, pos, separators[i - 1]) || !ScanLong(text, pos, values[i]))
            break;
    }
    // Each step saturates in 64 bits, so even huge parts cannot wrap around into a plausible time;
    // the 32-bit limits are applied once, to the total.
    std::int64_t sum = SaturatingMulAdd(values[0], 3600000, 0);
    sum = SaturatingMulAdd(values[1], 60000, sum);
    sum = SaturatingMulAdd(values[2], 1000, sum);
    sum = SaturatingMulAdd(values[3], 1, sum);
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// The width is a minimum: a number with more digits is written in full, so 123 with width 2 stays
// "123".
String LongToString(long number, int width, const String& suffix)
{
    if (width == Omit)
        return number == 0 ? String() : IntToStr(number) + suffix;
    if (width == TwoDigits && number < 10)
        return "0" + IntToStr(number) + suffix;
    if (width == ThreeDigits && number < 10)
        return "00" + IntToStr(number) + suffix;
    if (width == ThreeDigits && number < 100)
        return "0" + IntToStr(number) + suffix;
    return IntToStr(number) + suffix;
}

// LongToStr(7, 3) gives "007", and 1234 with width 3 stays uncut.
String LongToStr(long number, int width)
{
    String text = IntToStr(number);
    while (static_cast<int>(text.size()) < width)
        text.insert(text.begin(), '0');
    return text;
}
} // namespace QELUTILS
