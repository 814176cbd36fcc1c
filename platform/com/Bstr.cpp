/*
 * Allocates, measures and frees counted strings laid out as length prefix, text and closing zero
 * in a single malloc block. The other allocators go through SysAllocStringLen, and a BSTR must be
 * freed with SysFreeString, which steps back to the start of the block.
 */
#include "com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr std::size_t PrefixSize = sizeof(std::uint32_t);

std::uint32_t* PrefixOf(BSTR bstr)
{
    return reinterpret_cast<std::uint32_t*>(bstr - PrefixSize);
}
} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    // Keeps prefix + text + zero within 32 bits.
    if (ui > std::numeric_limits<std::uint32_t>::max() - PrefixSize - 1)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(PrefixSize + ui + 1));
    if (!block)
        return nullptr;
    const std::uint32_t length = ui;
    std::memcpy(block, &length, PrefixSize);
    BSTR text = block + PrefixSize;
    if (strIn)
        std::memcpy(text, strIn, ui);
    else
        std::memset(text, 0, ui);
    text[ui] = '\0';
    return text;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::strlen(psz)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len)
{
    return SysAllocStringLen(psz, len);
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len)
{
    if (!pbstr)
        return FALSE;
    // The copy is made before the old string is freed, so psz may point into the old string, and a
    // failed allocation leaves *pbstr intact.
    BSTR copy = SysAllocStringLen(psz, len);
    if (!copy)
        return FALSE;
    SysFreeString(*pbstr);
    *pbstr = copy;
    return TRUE;
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return FALSE;
    if (!psz)
    {
        // A null text yields a null BSTR and counts as success.
        SysFreeString(*pbstr);
        *pbstr = nullptr;
        return TRUE;
    }
    return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(std::strlen(psz)));
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(PrefixOf(bstrString));
}

UINT SysStringLen(BSTR pbstr)
{
    if (!pbstr)
        return 0;
    std::uint32_t length;
    // memcpy reads the prefix without requiring an aligned address.
    std::memcpy(&length, pbstr - PrefixSize, PrefixSize);
    return length;
}

UINT SysStringByteLen(BSTR bstr)
{
    return SysStringLen(bstr);
}

namespace com
{
std::string BstrToString(BSTR bstr)
{
    // The stored length is used, so zero bytes inside the text survive.
    return bstr ? std::string(bstr, SysStringLen(bstr)) : std::string();
}

BSTR StringToBstr(std::string_view text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}
} // namespace com
