/*
 * Turns broadcast text bytes into UTF-8. DecodeDvbText picks a decoder from the first byte, and
 * that decoder produces code points one at a time. These go out through AppendText, which filters
 * control codes, or straight through AppendUtf8 where no filtering is wanted. The ISO 8859 tables
 * are built on first use and only read afterwards; nothing else is kept between calls.
 * DecodeUtf16Be shares the UTF-16 decoder but has no selector byte and keeps control characters.
 */
#include "media/ts/DvbText.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <string_view>

namespace media
{
namespace
{
constexpr char32_t Replacement = 0xFFFD;

// Writes one code point as one to four bytes: U+00E9 gives 0xC3 0xA9. The value is not checked, so
// callers must replace surrogates and values above U+10FFFF beforehand.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A code point of the text: control codes of the DVB texts (0x80-0x9F in the one-byte tables,
// U+0080-U+009F and their private-use forms U+E080-U+E09F in the Unicode tables) are dropped
// except the line break; other control characters are dropped too.
void AppendText(std::string& out, char32_t cp)
{
    // Tested before the ranges below, because both line break codes lie inside ranges that are
    // dropped.
    if (cp == 0x8A || cp == 0xE08A || cp == '\n')
    {
        out.push_back('\n');
        return;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || (cp >= 0xE080 && cp <= 0xE09F))
        return;
    AppendUtf8(out, cp);
}

// The upper half (0xA0-0xFF) of ISO 6937; 0 marks an unassigned position. 0xC1-0xCF are the
// non-spacing diacritical marks, handled apart.
constexpr std::array<char16_t, 96> Iso6937Upper = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x0024, 0x00A5, 0x0023, 0x00A7, // A0
    0x00A4, 0x2018, 0x201C, 0x00AB, 0x2190, 0x2191, 0x2192, 0x2193, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00D7, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00F7, 0x2019, 0x201D, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0,      0,      0,      0,      0,      0,      0,      0,      // C0
    0,      0,      0,      0,      0,      0,      0,      0,      // C8
    0x2015, 0x00B9, 0x00AE, 0x00A9, 0x2122, 0x266A, 0x00AC, 0x00A6, // D0
    0,      0,      0,      0,      0x215B, 0x215C, 0x215D, 0x215E, // D8
    0x2126, 0x00C6, 0x0110, 0x00AA, 0x0126, 0,      0x0132, 0x013F, // E0
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00DE, 0x0166, 0x014A, 0x0149, // E8
    0x0138, 0x00E6, 0x0111, 0x00F0, 0x0127, 0x0131, 0x0133, 0x0140, // F0
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x0167, 0x014B, 0x00AD, // F8
};

// The combining form of each diacritical mark 0xC1-0xCF (0 for the unassigned 0xC9 and 0xCC).
constexpr std::array<char16_t, 15> CombiningMark = {
    0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0, 0x030A, 0x0327, 0, 0x030B, 0x0328, 0x030C,
};

// Letters with a mark, as precomposed characters: per mark the base letters and the results.
struct Composition
{
    std::string_view Bases;
    std::u16string_view Composed;
};
// Indexed, like CombiningMark, by the mark's byte minus 0xC1, so the empty entries for 0xC9 and
// 0xCC must stay to keep the later ones in place. A letter's position in Bases is its result's
// position in Composed, which needs each result to be a single UTF-16 unit.
constexpr std::array<Composition, 15> Compositions = {{
    {"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},
    {"ACEILNORSUYZacegilnorsuyz", u"ÁĆÉÍĹŃÓŔŚÚÝŹáćéǵíĺńóŕśúýź"},
    {"ACEGHIJOSUWYaceghijosuwy", u"ÂĈÊĜĤÎĴÔŜÛŴŶâĉêĝĥîĵôŝûŵŷ"},
    {"AINOUainou", u"ÃĨÑÕŨãĩñõũ"},
    {"AEIOUaeiou", u"ĀĒĪŌŪāēīōū"},
    {"AGUagu", u"ĂĞŬăğŭ"},
    {"CEGIZcegz", u"ĊĖĠİŻċėġż"},
    {"AEIOUYaeiouy", u"ÄËÏÖÜŸäëïöüÿ"},
    {"", u""},
    {"AUau", u"ÅŮåů"},
    {"CGKLNRSTcklnrst", u"ÇĢĶĻŅŖŞŢçķļņŗşţ"},
    {"", u""},
    {"OUou", u"ŐŰőű"},
    {"AEIUaeiu", u"ĄĘĮŲąęįų"},
    {"CDELNRSTZcdelnrstz", u"ČĎĚĽŇŘŠŤŽčďěľňřšťž"},
}};

// Evaluated at compile time. A missing letter in either string would shift the pairs after it or
// let a lookup run past the end of Composed.
constexpr bool CompositionsMatch()
{
    for (const Composition& c : Compositions)
        if (c.Bases.size() != c.Composed.size())
            return false;
    return true;
}
static_assert(CompositionsMatch(), "each base letter needs its composed letter");

// In ISO 6937 a mark comes before its letter, so the two bytes are read together: 0xC2 0x65
// selects table 1, finds 'e' at position 14 and writes U+00E9.
void DecodeIso6937(std::string& out, const uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const uint8_t c = p[i];
        if (c < 0x80)
        {
            AppendText(out, c);
            continue;
        }
        if (c < 0xA0)
        {
            AppendText(out, c); // control codes
            continue;
        }
        if (c >= 0xC1 && c <= 0xCF)
        {
            const std::size_t mark = c - 0xC1u;
            // The mark alone is dropped. The byte after it is not consumed, so the next round
            // decodes it in its own right.
            if (i + 1 >= n || p[i + 1] < 0x20 || p[i + 1] >= 0x7F)
                continue; // a mark with no letter after it
            const char base = static_cast<char>(p[++i]);
            const Composition& table = Compositions[mark];
            const std::size_t at = table.Bases.find(base);
            if (at != std::string_view::npos)
                AppendUtf8(out, table.Composed[at]);
            else
            {
                // There is no precomposed form, so the letter is written first and the mark
                // second: Unicode puts a combining mark after its base, the reverse of the
                // broadcast order. The unassigned marks leave just the letter.
                AppendUtf8(out, static_cast<char32_t>(base));
                if (CombiningMark[mark])
                    AppendUtf8(out, CombiningMark[mark]);
            }
            continue;
        }
        const char16_t cp = Iso6937Upper[c - 0xA0u];
        // 0xC0 also arrives here, being outside the range of marks, and becomes U+FFFD like the
        // other unassigned positions.
        AppendUtf8(out, cp ? cp : Replacement);
    }
}

// The upper halves (0xA0-0xFF) of ISO 8859-1..15, read once from the system's converter.
class Iso8859Tables
{
public:
    static const Iso8859Tables& Instance()
    {
        // C++ runs this initialisation once even when several threads arrive together, and the
        // tables are const afterwards, so readers need no lock.
        static const Iso8859Tables tables;
        return tables;
    }
    // Null for a part that does not exist (12) or that the converter lacks.
    const std::array<char32_t, 96>* Table(int part) const
    {
        // The range test comes first because a two-byte selector can ask for a part as high as
        // 65535, far outside the arrays.
        return part >= 1 && part <= 15 && FPresent[part] ? &FUpper[part] : nullptr;
    }

private:
    Iso8859Tables()
    {
        for (int part = 1; part <= 15; ++part)
        {
            if (part == 12)
                continue;
            const std::string name = "ISO-8859-" + std::to_string(part);
            // Naming the byte order keeps iconv from writing a byte order mark, so the four output
            // bytes fill one char32_t directly on a little-endian machine.
            iconv_t cd = iconv_open("UTF-32LE", name.c_str());
            // The part stays marked as absent, and its texts are then read with the default table.
            if (cd == reinterpret_cast<iconv_t>(-1))
                continue;
            for (int c = 0xA0; c <= 0xFF; ++c)
            {
                char in = static_cast<char>(c);
                char32_t cp = 0;
                char* inPtr = &in;
                std::size_t inLeft = 1;
                char* outPtr = reinterpret_cast<char*>(&cp);
                std::size_t outLeft = sizeof cp;
                // Resets the converter, so that a byte that failed cannot affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // A position counts only if it filled all four bytes; unassigned ones are stored
                // as U+FFFD.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0)
                    cp = Replacement;
                FUpper[part][c - 0xA0] = cp;
            }
            iconv_close(cd);
            FPresent[part] = true;
        }
    }

    // Indexed directly by part number, so slots 0 and 12 stay unused.
    std::array<std::array<char32_t, 96>, 16> FUpper{};
    std::array<bool, 16> FPresent{};
};

// Bytes below 0xA0 have the same code point in every part, so only the upper half needs a table. A
// part without one falls back to ISO 6937 for the whole text.
void DecodeIso8859(std::string& out, int part, const uint8_t* p, std::size_t n)
{
    const std::array<char32_t, 96>* upper = Iso8859Tables::Instance().Table(part);
    if (!upper)
    {
        DecodeIso6937(out, p, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const uint8_t c = p[i];
        AppendText(out, c < 0xA0 ? static_cast<char32_t>(c) : (*upper)[c - 0xA0u]);
    }
}

// Joins surrogate pairs and replaces lone surrogates. With keepControls only zero units are
// dropped; otherwise AppendText filters. An odd last byte is ignored.
void DecodeUtf16(std::string& out, const uint8_t* p, std::size_t n, bool keepControls)
{
    for (std::size_t i = 0; i + 1 < n; i += 2)
    {
        char32_t unit = static_cast<char32_t>(p[i] << 8 | p[i + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            if (i + 3 < n)
            {
                const char32_t low = static_cast<char32_t>(p[i + 2] << 8 | p[i + 3]);
                if (low >= 0xDC00 && low <= 0xDFFF)
                {
                    // Together with the loop's own step this passes all four bytes of the pair.
                    // For example, 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                    i += 2;
                    AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            // Only the lone high surrogate is replaced; the unit after it is decoded on its own in
            // the next round.
            unit = Replacement;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            unit = Replacement;
        if (keepControls)
        {
            if (unit != 0)
                AppendUtf8(out, unit);
        }
        else
            AppendText(out, unit);
    }
}

// The length of a valid UTF-8 sequence starting at p[0], or 0.
std::size_t Utf8Sequence(const uint8_t* p, std::size_t n, char32_t& cp)
{
    // The caller must pass at least one byte. On a return of 0, cp may hold a partial value and
    // must not be used.
    const uint8_t c = p[0];
    std::size_t len;
    char32_t min;
    if (c < 0x80)
    {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0)
        len = 2, cp = c & 0x1Fu, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        len = 3, cp = c & 0x0Fu, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        len = 4, cp = c & 0x07u, min = 0x10000;
    else
        return 0;
    if (len > n)
        return 0;
    for (std::size_t k = 1; k < len; ++k)
    {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    // Refuses values written in more bytes than they need, surrogates, and values beyond Unicode.
    // For example, 0xC0 0x8A would yield 0x0A, below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void DecodeUtf8(std::string& out, const uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n;)
    {
        char32_t cp = 0;
        const std::size_t len = Utf8Sequence(p + i, n - i, cp);
        if (len == 0)
        {
            // Moving on by a single byte finds the next valid start soonest, and each bad byte
            // gives its own U+FFFD: a text ending in 0xE2 0x82 ends with two.
            AppendUtf8(out, Replacement);
            ++i;
            continue;
        }
        AppendText(out, cp);
        i += len;
    }
}
} // namespace

std::string DecodeDvbText(const uint8_t* bytes, std::size_t length)
{
    std::string out;
    if (!bytes || length == 0)
        return out;
    out.reserve(length);
    const uint8_t first = bytes[0];
    // Without a selector the first byte is already text, so it is passed on too.
    if (first >= 0x20)
    {
        DecodeIso6937(out, bytes, length);
        return out;
    }
    const uint8_t* p = bytes + 1;
    std::size_t n = length - 1;
    if (first >= 0x01 && first <= 0x0B)
    {
        // 0x01 is ISO 8859-5 ... 0x0B ISO 8859-15 (there is no part 12).
        DecodeIso8859(out, first + 4, p, n);
    }
    else if (first == 0x10)
    {
        // Too short to hold the two-byte table number, so the result is empty. With the bytes 0x10
        // 0x00 0x02 the text that follows is read as ISO 8859-2.
        if (n < 2)
            return out;
        DecodeIso8859(out, (p[0] << 8) | p[1], p + 2, n - 2);
    }
    else if (first == 0x11)
        DecodeUtf16(out, p, n, false);
    else if (first == 0x15)
        DecodeUtf8(out, p, n);
    else if (first == 0x1F)
    {
        // encoding_type_id follows; those encodings are not supported: read the rest as the
        // default table.
        if (n >= 1)
            DecodeIso6937(out, p + 1, n - 1);
    }
    else
        DecodeIso6937(out, p, n); // reserved or unsupported selector
    return out;
}

std::string DecodeUtf16Be(const uint8_t* bytes, std::size_t length)
{
    std::string out;
    if (bytes)
        DecodeUtf16(out, bytes, length, true);
    return out;
}
} // namespace media
