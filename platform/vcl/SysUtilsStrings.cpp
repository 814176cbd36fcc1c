/*
 * Trims, changes case, compares, searches, edits and quotes strings held as UTF-8 bytes. The plain
 * case functions change ASCII letters in place, while the Ansi forms go through Decode, a mapping
 * per code point and Encode. Positions and counts are in bytes, not letters, and turn from 1-based
 * to 0-based at the std::string calls. The three-way comparisons reduce their result to -1, 0 or 1
 * through Sign.
 */
#include "vcl/SysUtilsStrings.h"

#include <algorithm>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace
{
bool IsSpaceOrControl(char C)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and trimming
    // would eat the ends of non-ASCII letters.
    return static_cast<unsigned char>(C) <= ' ';
}

char AsciiUpper(char C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

char AsciiLower(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

locale_t Utf8Locale()
{
    // Created once at the first use and kept; the case mapping thus does not depend on the
    // process's current locale.
    static const locale_t Locale = [] {
        locale_t L = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return L ? L : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return Locale;
}

// Decodes UTF-8 into code points; invalid bytes pass through as themselves.
std::u32string Decode(const String& S)
{
    std::u32string Out;
    for (std::size_t I = 0; I < S.size();)
    {
        const auto B = static_cast<unsigned char>(S[I]);
        int Len = B < 0x80 ? 1 : (B >> 5) == 6 ? 2 : (B >> 4) == 14 ? 3 : (B >> 3) == 30 ? 4 : 0;
        if (Len == 0 || I + Len > S.size())
        {
            Out.push_back(B);
            ++I;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t Cp = Len == 1 ? B : B & (0x7F >> Len);
        bool Ok = true;
        for (int K = 1; K < Len; ++K)
        {
            const auto C = static_cast<unsigned char>(S[I + K]);
            Ok = Ok && (C & 0xC0) == 0x80;
            Cp = (Cp << 6) | (C & 0x3F);
        }
        if (!Ok)
        {
            Out.push_back(B);
            // Only the lead byte is skipped, so a valid sequence starting at the next byte is
            // still found.
            ++I;
            continue;
        }
        Out.push_back(Cp);
        I += Len;
    }
    return Out;
}

String Encode(const std::u32string& S)
{
    String Out;
    for (char32_t C : S)
    {
        if (C < 0x80)
            Out += static_cast<char>(C);
        else if (C < 0x800)
            Out += static_cast<char>(0xC0 | (C >> 6)), Out += static_cast<char>(0x80 | (C & 0x3F));
        else if (C < 0x10000)
            Out += static_cast<char>(0xE0 | (C >> 12)), Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F)),
                Out += static_cast<char>(0x80 | (C & 0x3F));
        else
            Out += static_cast<char>(0xF0 | (C >> 18)), Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F)),
                Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F)), Out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return Out;
}

template <class F>
String MapUnicode(const String& S, F Map)
{
    std::u32string Cps = Decode(S);
    // One code point maps to exactly one, so the number of code points stays while the byte length
    // may change.
    for (char32_t& C : Cps)
        C = static_cast<char32_t>(Map(static_cast<wint_t>(C), Utf8Locale()));
    return Encode(Cps);
}

int Sign(int V)
{
    return V < 0 ? -1 : V > 0 ? 1 : 0;
}
} // namespace

String Trim(const String& S)
{
    return TrimLeft(TrimRight(S));
}

String TrimLeft(const String& S)
{
    std::size_t I = 0;
    while (I < S.size() && IsSpaceOrControl(S[I]))
        ++I;
    return S.substr(I);
}

String TrimRight(const String& S)
{
    std::size_t N = S.size();
    while (N > 0 && IsSpaceOrControl(S[N - 1]))
        --N;
    return S.substr(0, N);
}

String UpperCase(const String& S)
{
    String R = S;
    std::transform(R.begin(), R.end(), R.begin(), AsciiUpper);
    return R;
}

String LowerCase(const String& S)
{
    String R = S;
    std::transform(R.begin(), R.end(), R.begin(), AsciiLower);
    return R;
}

String AnsiUpperCase(const String& S)
{
    return MapUnicode(S, towupper_l);
}

String AnsiLowerCase(const String& S)
{
    return MapUnicode(S, towlower_l);
}

int CompareStr(const String& S1, const String& S2)
{
    return Sign(S1.compare(S2));
}

int CompareText(const String& S1, const String& S2)
{
    return CompareStr(UpperCase(S1), UpperCase(S2));
}

int AnsiCompareStr(const String& S1, const String& S2)
{
    return Sign(Decode(S1).compare(Decode(S2)));
}

int AnsiCompareText(const String& S1, const String& S2)
{
    // Folds to lower case where CompareText folds to upper, which orders the signs between Z and a
    // differently: "_" (0x5F) sorts after "a" in CompareText (0x41) but before it here (0x61).
    return AnsiCompareStr(AnsiLowerCase(S1), AnsiLowerCase(S2));
}

bool SameText(const String& S1, const String& S2)
{
    // ASCII folding keeps the length, so different sizes settle it early; AnsiSameText cannot take
    // this shortcut.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

bool AnsiSameText(const String& S1, const String& S2)
{
    return AnsiCompareText(S1, S2) == 0;
}

int Pos(const String& Substr, const String& S)
{
    // find would report an empty text at offset 0, that is position 1.
    if (Substr.empty())
        return 0;
    const auto P = S.find(Substr);
    return P == String::npos ? 0 : static_cast<int>(P) + 1;
}

String Copy(const String& S, int Index, int Count)
{
    // Count is not shortened by the shift: Copy("abc", 0, 2) gives "ab".
    if (Index < 1)
        Index = 1;
    if (Count <= 0 || Index > static_cast<int>(S.size()))
        return String();
    return S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Delete(String& S, int Index, int Count)
{
    // Unlike in Copy, an Index below 1 is not moved to 1 but leaves S unchanged.
    if (Index < 1 || Index > static_cast<int>(S.size()) || Count <= 0)
        return;
    S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Insert(const String& Source, String& S, int Index)
{
    if (Index < 1)
        Index = 1;
    // An Index past the end appends: 9 on "abc" becomes 4, offset 3.
    if (Index > static_cast<int>(S.size()))
        Index = static_cast<int>(S.size()) + 1;
    S.insert(static_cast<std::size_t>(Index - 1), Source);
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags)
{
    // An empty pattern would match at From without moving it on, and replacing all would never
    // end.
    if (OldPattern.empty())
        return S;
    const bool IgnoreCase = Flags.Contains(rfIgnoreCase);
    const String Haystack = IgnoreCase ? AnsiUpperCase(S) : S;
    const String Needle = IgnoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
    // Case mapping can change byte lengths; fall back to exact matching when it did.
    const bool Mapped = Haystack.size() == S.size() && Needle.size() == OldPattern.size();
    const String& H = Mapped ? Haystack : S;
    const String& N = Mapped ? Needle : OldPattern;
    String Result;
    std::size_t From = 0;
    while (true)
    {
        const auto At = H.find(N, From);
        if (At == String::npos)
            break;
        // The match is looked up in H but the text comes from S, so the parts kept retain their
        // case. Searching resumes behind the match, never in the replacement: "aa" to "b" in "aaa"
        // gives "ba".
        Result.append(S, From, At - From);
        Result += NewPattern;
        From = At + N.size();
        if (!Flags.Contains(rfReplaceAll))
            break;
    }
    Result.append(S, From, String::npos);
    return Result;
}

String QuotedStr(const String& S)
{
    return AnsiQuotedStr(S, '\'');
}

String AnsiQuotedStr(const String& S, char Quote)
{
    String R(1, Quote);
    for (char C : S)
    {
        R += C;
        if (C == Quote)
            R += Quote;
    }
    R += Quote;
    return R;
}

String AnsiDequotedStr(const String& S, char Quote)
{
    if (S.empty() || S[0] != Quote)
        return S;
    String R;
    std::size_t I = 1;
    while (I < S.size())
    {
        if (S[I] == Quote)
        {
            // The doubled quote must be tested before the closing one; anything behind the closing
            // quote is dropped.
            if (I + 1 < S.size() && S[I + 1] == Quote)
            {
                R += Quote;
                I += 2;
                continue;
            }
            return R; // closing quote
        }
        R += S[I++];
    }
    // No closing quote: the text is not a quoted string.
    return S;
}
