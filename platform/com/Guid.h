#pragma once
// Globally unique identifiers: class ids (CLSID), interface ids (IID) and the rest.
// The text form is the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hex
// digits; parsing accepts either case.

#include "win/Guid.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;

// Text of the platform's wide-character API; here UTF-8, one byte per OLECHAR.
using OLECHAR = char;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

constexpr BOOL IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b ? TRUE : FALSE;
}
constexpr BOOL IsEqualIID(REFIID a, REFIID b)
{
    return a == b ? TRUE : FALSE;
}
constexpr BOOL IsEqualCLSID(REFCLSID a, REFCLSID b)
{
    return a == b ? TRUE : FALSE;
}

namespace com
{
namespace detail
{
constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces. False on any other text.
constexpr bool ParseGuid(std::string_view text, GUID& out)
{
    if (text.size() == 38)
    {
        if (text.front() != '{' || text.back() != '}')
            return false;
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    // Byte values in text order, skipping the dashes: 16 bytes.
    BYTE bytes[16] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
            ++pos;
        const int hi = HexDigit(text[pos]);
        const int lo = HexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<BYTE>(hi * 16 + lo);
        pos += 2;
    }
    GUID g{};
    g.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    out = g;
    return true;
}
} // namespace detail

// A GUID from its text at compile time: constexpr IID IID_IFoo = com::MakeGuid("{...}");
// Malformed text stops the compilation (or throws when evaluated at run time).
constexpr GUID MakeGuid(std::string_view text)
{
    GUID g{};
    if (!detail::ParseGuid(text, g))
        throw std::invalid_argument("malformed GUID text");
    return g;
}

// The registry form with braces and upper-case digits.
std::string GuidToString(const GUID& guid);

// Parses the text form (braces optional); false when the text is not a GUID.
bool GuidFromString(std::string_view text, GUID& guid);

struct GuidHash
{
    std::size_t operator()(const GUID& g) const noexcept;
};
} // namespace com

// Writes the registry form into a buffer of cchMax characters (39 needed); returns the characters
// written including the terminator, or 0 when the buffer is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

// Parses the registry form (with braces). CO_E_CLASSSTRING when the text is not a GUID.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);

// The registry form in a new CoTaskMemAlloc buffer that the caller frees with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
