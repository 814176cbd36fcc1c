/*
 * Turns date-times into text by walking a pattern, and text into date-times by splitting it into
 * numbers. On the way out the public functions end in Append, which calls itself when a pattern
 * letter stands for one of the settings' own formats. On the way in the text goes through Numbers,
 * then through range checks, and last to TryEncodeDate or TryEncodeTime. The Try functions report
 * failure by returning false, and the StrTo functions wrap them and raise EConvertError. Overloads
 * without a settings argument read the global FormatSettings at the time of the call.
 */
#include "vcl/SysUtilsDateTime.h"

#include "vcl/DateUtils.h"
#include "vcl/EConvertError.h"
#include "vcl/SysUtilsStrings.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace
{
char Up(char C)
{
    // The cast matters because toupper is undefined for negative char values, which bytes above
    // 127 can be.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
}

bool StartsWithText(const String& S, std::size_t At, const char* Token)
{
    // At must not exceed S.size(), or the unsigned subtraction below wraps round and substr
    // throws.
    const String T(Token);
    return S.size() - At >= T.size() && SameText(S.substr(At, T.size()), T);
}

String Pad(int Value, int Width)
{
    // Width is a minimum and nothing is cut off: Pad(7, 2) gives "07" and Pad(12, 1) gives "12".
    String S = std::to_string(Value);
    if (static_cast<int>(S.size()) < Width)
        S.insert(0, static_cast<std::size_t>(Width) - S.size(), '0');
    return S;
}

// Whether the pattern shows a 12-hour clock marker outside quoted text.
bool HasAmPm(const String& F)
{
    // Holds the quote character that opened the current literal, or 0 outside one. Only the same
    // character closes it, so a double quote inside single quotes is plain text, just as in
    // Append.
    char Quote = 0;
    for (std::size_t I = 0; I < F.size(); ++I)
    {
        if (Quote)
        {
            if (F[I] == Quote)
                Quote = 0;
            continue;
        }
        if (F[I] == '\'' || F[I] == '"')
            Quote = F[I];
        else if (StartsWithText(F, I, "am/pm") || StartsWithText(F, I, "a/p") || StartsWithText(F, I, "ampm"))
            return true;
    }
    return false;
}

void Append(String& Out, const String& F, TDateTime DT, const TFormatSettings& S, int Depth)
{
    // The outer call has depth 0, so a settings format may refer to another one twice over. A
    // short date format containing "ddddd" would otherwise recurse without end.
    if (Depth > 2)
        return; // formats that refer to themselves
    WORD Year, Month, Day, Hour, Min, Sec, MSec;
    DecodeDateTime(DT, Year, Month, Day, Hour, Min, Sec, MSec);
    // Only this pattern is searched, so a marker inside a nested settings format changes the hours
    // of that format and not those of the pattern around it.
    const bool Twelve = HasAmPm(F);
    // On the 12-hour clock, hour 0 shows as 12, hour 12 stays 12 and hour 13 shows as 1.
    const int DisplayHour = Twelve ? (Hour % 12 == 0 ? 12 : Hour % 12) : Hour;
    // Remembers the previous letter token so that "m" can mean minutes after an hour. Separators
    // and quoted text leave it alone, which is why "h:m" works.
    char LastToken = 0;
    std::size_t I = 0;
    while (I < F.size())
    {
        const char C = F[I];
        const char Token = Up(C);
        auto Run = [&] {
            std::size_t N = 1;
            while (I + N < F.size() && Up(F[I + N]) == Token)
                ++N;
            return static_cast<int>(N);
        };
        if (C == '\'' || C == '"')
        {
            // A literal without a closing quote runs to the end of the pattern.
            const auto End = F.find(C, I + 1);
            Out += F.substr(I + 1, End == String::npos ? String::npos : End - I - 1);
            I = End == String::npos ? F.size() : End + 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(C)))
        {
            Out += C == '/' ? S.DateSeparator : C == ':' ? S.TimeSeparator : C;
            ++I;
            continue;
        }
        // Number of pattern characters this token uses up. It must stay at least 1 or the loop
        // would not advance.
        int N = 1;
        switch (Token)
        {
        case 'C':
            Append(Out, S.ShortDateFormat, DT, S, Depth + 1);
            // The fractional part of the value is the time of day, so a whole number means
            // midnight and the time is left out.
            if (std::fmod(std::fabs(DT.Val), 1.0) != 0)
            {
                Out += ' ';
                Append(Out, S.LongTimeFormat, DT, S, Depth + 1);
            }
            break;
        case 'D':
            // DayOfWeek counts from 1 while the name arrays count from 0. At most six letters are
            // used at once, so eight give the long date followed by a two-digit day.
            N = Run();
            if (N == 1 || N == 2)
                Out += Pad(Day, N);
            else if (N == 3)
                Out += S.ShortDayNames[static_cast<std::size_t>(DayOfWeek(DT) - 1)];
            else if (N == 4)
                Out += S.LongDayNames[static_cast<std::size_t>(DayOfWeek(DT) - 1)];
            else if (N == 5)
                Append(Out, S.ShortDateFormat, DT, S, Depth + 1);
            else
                Append(Out, S.LongDateFormat, DT, S, Depth + 1), N = std::min(N, 6);
            break;
        case 'M':
            N = Run();
            // "hh:mm" gives minutes, but in "hh:nn mm" the last token before "mm" is N, so it
            // gives the month. Runs longer than four use up four letters and leave the rest for
            // the next round.
            if (LastToken == 'H' && N <= 2)
                Out += Pad(Min, N);
            else if (N <= 2)
                Out += Pad(Month, N);
            else if (N == 3)
                Out += S.ShortMonthNames[static_cast<std::size_t>(Month - 1)];
            else
                Out += S.LongMonthNames[static_cast<std::size_t>(Month - 1)], N = 4;
            break;
        case 'Y':
            // The whole run is one token here: one or two letters print two digits (2005 gives
            // "05"), and three or more print at least four.
            N = Run();
            Out += N <= 2 ? Pad(Year % 100, 2) : Pad(Year, 4);
            break;
        case 'H':
            // Taking at most two letters leaves the rest of a longer run to be read as a further
            // token.
            N = std::min(Run(), 2);
            Out += Pad(DisplayHour, N);
            break;
        case 'N':
            N = std::min(Run(), 2);
            Out += Pad(Min, N);
            break;
        case 'S':
            N = std::min(Run(), 2);
            Out += Pad(Sec, N);
            break;
        case 'Z':
            N = Run() >= 3 ? 3 : 1;
            Out += Pad(MSec, N);
            break;
        case 'T':
            N = std::min(Run(), 2);
            Append(Out, N == 1 ? S.ShortTimeFormat : S.LongTimeFormat, DT, S, Depth + 1);
            break;
        case 'A':
            // N covers the whole marker, so its remaining letters are not read as month or other
            // tokens. An "a" that starts no marker is copied as it is.
            if (StartsWithText(F, I, "am/pm"))
            {
                const String Mark = Hour < 12 ? "am" : "pm";
                // Keep the case the pattern was written in.
                Out += std::isupper(static_cast<unsigned char>(C)) ? UpperCase(Mark) : Mark;
                N = 5;
            }
            else if (StartsWithText(F, I, "a/p"))
            {
                const char Mark = Hour < 12 ? 'a' : 'p';
                Out += std::isupper(static_cast<unsigned char>(C)) ? Up(Mark) : Mark;
                N = 3;
            }
            else if (StartsWithText(F, I, "ampm"))
            {
                Out += Hour < 12 ? S.TimeAMString : S.TimePMString;
                N = 4;
            }
            else
                Out += C;
            break;
        default:
            Out += C;
            break;
        }
        // A marker between hour and minute, as in "h ampm mm", must not stop "mm" from meaning
        // minutes.
        if (Token != 'A')
            LastToken = Token;
        I += static_cast<std::size_t>(N);
    }
}

// The numbers of a date or time text and where each ended.
std::vector<int> Numbers(const String& S, char Separator, bool& Ok)
{
    // With '/' as separator, "12/5/2024" gives 12, 5 and 2024. Signs, inner blanks, doubled
    // separators and foreign separators clear Ok, and the parts read so far are still returned, so
    // callers must test Ok first.
    std::vector<int> Parts;
    Ok = true;
    std::size_t I = 0;
    while (I < S.size())
    {
        if (!std::isdigit(static_cast<unsigned char>(S[I])))
        {
            Ok = false;
            return Parts;
        }
        int V = 0;
        int Digits = 0;
        while (I < S.size() && std::isdigit(static_cast<unsigned char>(S[I])))
        {
            V = V * 10 + (S[I++] - '0');
            if (++Digits > 9)
            {
                Ok = false;
                return Parts;
            }
        }
        Parts.push_back(V);
        if (I < S.size())
        {
            if (S[I] != Separator)
            {
                Ok = false;
                return Parts;
            }
            // A separator must be followed by another number, so "12/" fails.
            ++I;
            if (I == S.size())
                Ok = false;
        }
    }
    // Ok therefore guarantees at least one part, which TryStrToTime relies on when it reads
    // Parts[0].
    Ok = Ok && !Parts.empty();
    return Parts;
}
} // namespace

String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& Settings)
{
    // An empty pattern is treated as "c", the short date with an optional time.
    String Out;
    Append(Out, Format.empty() ? String("c") : Format, DateTime, Settings, 0);
    return Out;
}

String FormatDateTime(const String& Format, TDateTime DateTime)
{
    return FormatDateTime(Format, DateTime, FormatSettings);
}

String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings)
{
    return FormatDateTime("c", DateTime, Settings);
}

String DateTimeToStr(TDateTime DateTime)
{
    return DateTimeToStr(DateTime, FormatSettings);
}

String DateToStr(TDateTime DateTime, const TFormatSettings& Settings)
{
    // Five letters d select the settings' short date format.
    return FormatDateTime("ddddd", DateTime, Settings);
}

String DateToStr(TDateTime DateTime)
{
    return DateToStr(DateTime, FormatSettings);
}

String TimeToStr(TDateTime DateTime, const TFormatSettings& Settings)
{
    // Two letters t select the settings' long time format.
    return FormatDateTime("tt", DateTime, Settings);
}

String TimeToStr(TDateTime DateTime)
{
    return TimeToStr(DateTime, FormatSettings);
}

bool TryStrToDate(const String& Text, TDateTime& Value, const TFormatSettings& S)
{
    bool Ok = false;
    // Two numbers are day and month, three include the year. Anything else, a lone number
    // included, is refused before Value is touched.
    const std::vector<int> Parts = Numbers(Trim(Text), S.DateSeparator, Ok);
    if (!Ok || Parts.size() < 2 || Parts.size() > 3)
        return false;
    // Order of day, month and year as the short date format writes them.
    const String F = UpperCase(S.ShortDateFormat);
    // The first position of each letter decides the order: in "dd/mm/yyyy" D is at 0 and M at 3,
    // giving DMY. If a letter is missing, or neither test below holds, the order stays MDY.
    const auto Py = F.find('Y'), Pm = F.find('M'), Pd = F.find('D');
    String Order = "MDY";
    if (Py != String::npos && Pm != String::npos && Pd != String::npos)
    {
        if (Py < Pm && Pm < Pd)
            Order = "YMD";
        else if (Pd < Pm)
            Order = "DMY";
    }
    int Y = -1, M = 0, D = 0;
    if (Parts.size() == 2)
    {
        // Without a year: the two others in their order, the current year.
        const String Two = Order == "YMD" ? "MD" : (Order == "DMY" ? "DM" : "MD");
        (Two[0] == 'M' ? M : D) = Parts[0];
        (Two[1] == 'M' ? M : D) = Parts[1];
        WORD Cy, Cm, Cd;
        DecodeDate(Now(), Cy, Cm, Cd);
        Y = Cy;
    }
    else
    {
        // Each number goes to the variable its letter names, so "31/12/2024" under DMY sets D to
        // 31, M to 12 and Y to 2024.
        for (int K = 0; K < 3; ++K)
            (Order[static_cast<std::size_t>(K)] == 'Y'   ? Y
             : Order[static_cast<std::size_t>(K)] == 'M' ? M
                                                         : D) = Parts[static_cast<std::size_t>(K)];
        // A two-digit year falls within 50 years either side of the current one.
        const bool TwoDigit = [&] {
            // Counts the characters typed for the year instead of testing its value, so "05" is
            // moved to a nearby century while "0005" stays the year 5. The loop goes one step past
            // the end to close the last field.
            const String T = Trim(Text);
            std::size_t Index = 0, Count = 0;
            for (std::size_t P = 0; P <= T.size(); ++P)
            {
                if (P == T.size() || T[P] == S.DateSeparator)
                {
                    if (Order[Index] == 'Y')
                        return Count <= 2;
                    ++Index;
                    Count = 0;
                }
                else
                    ++Count;
            }
            return false;
        }();
        if (TwoDigit)
        {
            WORD Cy, Cm, Cd;
            DecodeDate(Now(), Cy, Cm, Cd);
            // If the current year is 2024, "30" becomes 2030, while "99" first becomes 2099, which
            // is beyond 2074, and so ends as 1999.
            const int Century = Cy - Cy % 100;
            Y += Century;
            if (Y > Cy + 50)
                Y -= 100;
            else if (Y < Cy - 50)
                Y += 100;
        }
    }
    // These bounds come before the narrowing to WORD. They don't look at month lengths, so 31
    // April passes here and the result rests on TryEncodeDate.
    if (Y < 1 || Y > 9999 || M < 1 || M > 12 || D < 1 || D > 31)
        return false;
    return TryEncodeDate(static_cast<WORD>(Y), static_cast<WORD>(M), static_cast<WORD>(D), Value);
}

bool TryStrToTime(const String& Text, TDateTime& Value, const TFormatSettings& S)
{
    // The text is worn down from its end: first the AM/PM marker goes, then the fraction of a
    // second, and what is left is split at the time separator.
    String T = Trim(Text);
    int Shift = -1; // -1 none, 0 am, 12 pm
    // Sees the current T, as it is captured by reference. An empty settings string is skipped
    // because it would match the end of any text.
    auto EndsWithText = [&](const String& Mark) {
        return !Mark.empty() && T.size() >= Mark.size() && SameText(T.substr(T.size() - Mark.size()), Mark);
    };
    // The settings' own markers are tried before plain AM and PM. Once Shift is set no second
    // marker is removed.
    for (const auto& [Mark, Hours] :
         {std::pair<String, int>{S.TimeAMString, 0}, {S.TimePMString, 12}, {String("AM"), 0}, {String("PM"), 12}})
        if (Shift < 0 && EndsWithText(Mark))
        {
            Shift = Hours;
            T = Trim(T.substr(0, T.size() - Mark.size()));
        }
    int MSec = 0;
    const auto Dot = T.find_last_of(".,");
    // The dot counts as a fraction only after the last time separator. Without a separator rfind
    // returns npos, the largest value, so the test fails and the dot is left for Numbers.
    if (Dot != String::npos && Dot > T.rfind(S.TimeSeparator) && S.TimeSeparator != '.')
    {
        const String Fraction = T.substr(Dot + 1);
        if (Fraction.empty() || Fraction.size() > 3 || Fraction.find_first_not_of("0123456789") != String::npos)
            return false;
        // Scales by the digits written: "5" is 500 milliseconds, "25" is 250 and "007" is 7.
        MSec = std::stoi(Fraction) * (Fraction.size() == 1 ? 100 : Fraction.size() == 2 ? 10 : 1);
        T.resize(Dot);
    }
    bool Ok = false;
    const std::vector<int> Parts = Numbers(T, S.TimeSeparator, Ok);
    if (!Ok || Parts.size() > 3)
        return false;
    // Missing minutes and seconds count as zero, so "10 PM" is a complete time.
    int H = Parts[0];
    const int N = Parts.size() > 1 ? Parts[1] : 0;
    const int Sec = Parts.size() > 2 ? Parts[2] : 0;
    if (Shift >= 0)
    {
        if (H < 1 || H > 12)
            return false;
        // The remainder turns 12 into 0 before the shift: 12 AM gives 0, 12 PM gives 12 and 1 PM
        // gives 13.
        H = H % 12 + Shift;
    }
    // Only upper limits need checking, since Numbers accepts no sign.
    if (H > 23 || N > 59 || Sec > 59)
        return false;
    return TryEncodeTime(static_cast<WORD>(H), static_cast<WORD>(N), static_cast<WORD>(Sec), static_cast<WORD>(MSec),
                         Value);
}

bool TryStrToDateTime(const String& Text, TDateTime& Value, const TFormatSettings& S)
{
    const String T = Trim(Text);
    const auto Space = T.find(' ');
    // A single word is tried as a date first and as a time second.
    if (Space == String::npos)
    {
        if (TryStrToDate(T, Value, S))
            return true;
        return TryStrToTime(T, Value, S);
    }
    TDateTime DatePart, TimePart;
    if (!TryStrToDate(T.substr(0, Space), DatePart, S))
        return TryStrToTime(T, Value, S); // "10:30 PM"
    // Further blanks between the two parts do no harm, since TryStrToTime trims its text.
    if (!TryStrToTime(T.substr(Space + 1), TimePart, S))
        return false;
    // Before day zero the time counts away from zero: day -1 at 06:00 is -1.25, not -0.75.
    // Append's fabs test for midnight fits this.
    Value = DatePart.Val < 0 ? DatePart.Val - TimePart.Val : DatePart.Val + TimePart.Val;
    return true;
}

TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings)
{
    TDateTime V;
    // The message quotes the text as the caller gave it, before trimming.
    if (!TryStrToDateTime(S, V, Settings))
        throw EConvertError("'" + S + "' is not a valid date and time");
    return V;
}

TDateTime StrToDateTime(const String& S)
{
    return StrToDateTime(S, FormatSettings);
}

TDateTime StrToDate(const String& S)
{
    TDateTime V;
    if (!TryStrToDate(S, V, FormatSettings))
        throw EConvertError("'" + S + "' is not a valid date");
    return V;
}

TDateTime StrToTime(const String& S)
{
    TDateTime V;
    if (!TryStrToTime(S, V, FormatSettings))
        throw EConvertError("'" + S + "' is not a valid time");
    return V;
}
