/*
 * Builds the separators, patterns and names that conversion code reads, from the C library's data
 * for one locale. Create starts from the struct's defaults and overwrites them with what
 * nl_langinfo_l reports, running the strftime date and time formats through PatternFromStrftime.
 * An unavailable locale, or the C locale, leaves those defaults in place. The global
 * FormatSettings is filled once at program start by the same path.
 */
#include "vcl/TFormatSettings.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace
{
// Turns a strftime date or time pattern (%d.%m.%Y, %H:%M:%S, %I:%M:%S %p) into the class
// library's pattern letters and notes the separator it uses.
String PatternFromStrftime(const char* Fmt, char& Separator)
{
    // Separator is written only when one is found, so the caller's value stands otherwise, and the
    // last one found wins. "%d.%m.%Y" gives "dd.mm.yyyy" with '.', while "%T" gives "hh:nn:ss" and
    // leaves Separator alone.
    String Out;
    for (const char* P = Fmt; *P; ++P)
    {
        if (*P != '%')
        {
            if (*P == '.' || *P == '/' || *P == '-' || *P == ':')
                Separator = *P;
            Out += *P;
            continue;
        }
        ++P;
        // Skips modifiers and padding flags between '%' and the letter, so "%Ey" and "%-d" are
        // handled as "%y" and "%d".
        while (*P == 'E' || *P == 'O' || *P == '0' || *P == '-' || *P == '_')
            ++P;
        switch (*P)
        {
        case 'd':
            Out += "dd";
            break;
        case 'e':
            Out += "d";
            break;
        case 'm':
            Out += "mm";
            break;
        case 'b':
        case 'h':
            Out += "mmm";
            break;
        case 'B':
            Out += "mmmm";
            break;
        case 'y':
            Out += "yy";
            break;
        case 'Y':
            Out += "yyyy";
            break;
        case 'H':
            Out += "hh";
            break;
        case 'k':
        case 'l':
        case 'I':
            Out += "h";
            break;
        case 'M':
            // Minutes become "nn" because "mm" already stands for the month.
            Out += "nn";
            break;
        case 'S':
            Out += "ss";
            break;
        case 'p':
        case 'P':
            Out += "AMPM";
            break;
        case 'a':
            Out += "ddd";
            break;
        case 'A':
            Out += "dddd";
            break;
        case 'T':
        case 'X':
            Out += "hh:nn:ss";
            break;
        case 'r':
            Out += "hh:nn:ss AMPM";
            break;
        case 'x':
            Out += "mm/dd/yy";
            Separator = '/';
            break;
        case 'R':
            Out += "hh:nn";
            break;
        case 'D':
            Out += "mm/dd/yy";
            Separator = '/';
            break;
        case 'F':
            Out += "yyyy-mm-dd";
            Separator = '-';
            break;
        case '%':
            Out += '%';
            break;
        case '\0':
            // A pattern ending in a lone '%' stops here; otherwise the loop's ++P would step past
            // the terminator.
            return Out;
        default:
            // Any other specifier is dropped without output.
            break;
        }
    }
    return Out;
}

String Info(nl_item Item, locale_t L)
{
    const char* V = nl_langinfo_l(Item, L);
    return V ? String(V) : String();
}
} // namespace

TFormatSettings TFormatSettings::Invariant()
{
    return TFormatSettings();
}

TFormatSettings TFormatSettings::Create(const String& LocaleName)
{
    TFormatSettings S;
    // An empty name makes newlocale take the locale from the environment.
    locale_t L = newlocale(LC_ALL_MASK, LocaleName.c_str(), static_cast<locale_t>(nullptr));
    if (!L)
        return S;
    // newlocale doesn't tell which name it chose, so the variables are looked up again here,
    // LC_ALL first; an empty variable counts as unset.
    const char* Lc = getenv("LC_ALL");
    if (!Lc || !*Lc)
        Lc = getenv("LC_TIME");
    if (!Lc || !*Lc)
        Lc = getenv("LANG");
    const String Env = LocaleName.empty() ? String(Lc ? Lc : "") : LocaleName;
    // With the C locale the struct's defaults are wanted, not the library's: its "%m/%d/%y" would
    // turn "yyyy-mm-dd" into "mm/dd/yy".
    if (Env.empty() || Env == "C" || Env == "POSIX" || Env.rfind("C.", 0) == 0)
    {
        freelocale(L);
        return S;
    }
    const String Radix = Info(RADIXCHAR, L);
    // The field holds one char, so a radix mark of several bytes leaves '.' in place.
    if (Radix.size() == 1)
        S.DecimalSeparator = Radix[0];
    const String Thousands = Info(THOUSEP, L);
    // Non-ASCII grouping marks (narrow no-break space) are shown as a plain space.
    S.ThousandSeparator = Thousands.size() == 1 ? Thousands[0] : (Thousands.empty() ? '\0' : ' ');
    // The two separators must differ, or grouped numbers would be ambiguous. A locale with decimal
    // ',' and no grouping mark gets '.', and one with decimal '.' gets ','.
    if (S.ThousandSeparator == S.DecimalSeparator || S.ThousandSeparator == '\0')
        S.ThousandSeparator = S.DecimalSeparator == ',' ? '.' : ',';
    char DateSep = S.DateSeparator;
    S.ShortDateFormat = PatternFromStrftime(nl_langinfo_l(D_FMT, L), DateSep);
    S.DateSeparator = DateSep;
    char TimeSep = S.TimeSeparator;
    S.LongTimeFormat = PatternFromStrftime(nl_langinfo_l(T_FMT, L), TimeSep);
    S.TimeSeparator = TimeSep;
    // The short time format is the long one without seconds.
    S.ShortTimeFormat = S.LongTimeFormat;
    // Removes the separator and "ss", three characters: "hh:nn:ss AMPM" becomes "hh:nn AMPM".
    // Without a match the short format equals the long one.
    const auto Sec = S.ShortTimeFormat.find(String(1, TimeSep) + "ss");
    if (Sec != String::npos)
        S.ShortTimeFormat.erase(Sec, 3);
    const String Am = Info(AM_STR, L), Pm = Info(PM_STR, L);
    // Locales with a 24-hour clock may have empty strings here; the defaults "AM" and "PM" then
    // stay.
    if (!Am.empty())
        S.TimeAMString = Am;
    if (!Pm.empty())
        S.TimePMString = Pm;
    for (int I = 0; I < 12; ++I)
    {
        S.ShortMonthNames[I] = Info(static_cast<nl_item>(ABMON_1 + I), L);
        S.LongMonthNames[I] = Info(static_cast<nl_item>(MON_1 + I), L);
    }
    // DAY_1 and ABDAY_1 are Sunday, so index 0 is Sunday as in the default tables.
    for (int I = 0; I < 7; ++I)
    {
        S.ShortDayNames[I] = Info(static_cast<nl_item>(ABDAY_1 + I), L);
        S.LongDayNames[I] = Info(static_cast<nl_item>(DAY_1 + I), L);
    }
    // Freed last, because the strings nl_langinfo_l returns belong to the locale; S holds copies.
    freelocale(L);
    return S;
}

// Set during static initialisation, so static initialisers in other source files can't count on it
// being filled.
TFormatSettings FormatSettings = TFormatSettings::Create();
