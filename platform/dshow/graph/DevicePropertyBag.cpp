/*
 * Serves a fixed list of name and value pairs, moved in at construction, as a COM property bag in
 * which the first exact name match wins.
 */
#include "dshow/graph/DevicePropertyBag.h"

namespace dshow
{
DevicePropertyBag::DevicePropertyBag(std::vector<std::pair<std::string, std::string>> properties)
    : FProperties(std::move(properties))
{}

HRESULT DevicePropertyBag::Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*)
{
    if (!pszPropName || !pVar)
        return E_POINTER;
    for (const auto& [name, value] : FProperties)
        if (name == pszPropName)
        {
            // Releases the caller's old value, so pVar must come in initialised; an unknown name
            // leaves it untouched.
            VariantClear(pVar);
            pVar->vt = VT_BSTR;
            pVar->bstrVal = com::StringToBstr(value);
            return pVar->bstrVal ? S_OK : E_OUTOFMEMORY;
        }
    return E_INVALIDARG;
}

HRESULT DevicePropertyBag::Write(LPCOLESTR, VARIANT*)
{
    return E_ACCESSDENIED;
}
} // namespace dshow
