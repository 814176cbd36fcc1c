/*
 * Converts GUIDs to and from their registry text and hashes them. The global functions wrap the
 * com helpers with the platform's calling rules: result codes, buffer sizes and task memory.
 */
#include "com/Guid.h"

#include "com/HResult.h"
#include "com/TaskMemory.h"

#include <cstdio>
#include <cstring>

namespace com
{
std::string GuidToString(const GUID& g)
{
    // 38 characters and the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool GuidFromString(std::string_view text, GUID& guid)
{
    return detail::ParseGuid(text, guid);
}

std::size_t GuidHash::operator()(const GUID& g) const noexcept
{
    // Mixes in each field, so GUIDs that compare equal hash equally.
    std::size_t h = g.Data1;
    h = h * 31 + g.Data2;
    h = h * 31 + g.Data3;
    for (BYTE b : g.Data4)
        h = h * 31 + b;
    return h;
}
} // namespace com

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    const std::string text = com::GuidToString(rguid);
    // The text has 38 characters, so cchMax must be at least 39, which is also the value returned
    // on success.
    if (!lpsz || cchMax < static_cast<int>(text.size()) + 1)
        return 0;
    std::memcpy(lpsz, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size()) + 1;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    std::string_view text = lpsz ? std::string_view(lpsz) : std::string_view();
    GUID guid{};
    // The parser also accepts 36 characters without braces; the length test rules that form out
    // here. Null text counts as empty and fails too, leaving *pclsid untouched.
    if (text.size() != 38 || !com::GuidFromString(text, guid))
        return CO_E_CLASSSTRING;
    *pclsid = guid;
    return S_OK;
}

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid)
{
    const HRESULT hr = CLSIDFromString(lpsz, lpiid);
    // Malformed text has a different error code for interface ids than for class ids.
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz)
{
    if (!lplpsz)
        return E_INVALIDARG;
    *lplpsz = nullptr;
    const std::string text = com::GuidToString(rclsid);
    // Task memory, because the caller frees it with CoTaskMemFree.
    auto* buffer = static_cast<LPOLESTR>(CoTaskMemAlloc(text.size() + 1));
    if (!buffer)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *lplpsz = buffer;
    return S_OK;
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz)
{
    return StringFromCLSID(rclsid, lplpsz);
}
