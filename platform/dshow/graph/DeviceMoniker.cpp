/*
 * Serves one directory entry through COM: binding to the object makes a filter with the entry's
 * callback, and binding to storage makes a property bag from its text properties.
 */
#include "dshow/graph/DeviceMoniker.h"

#include "com/ComPtr.h"
#include "com/TaskMemory.h"
#include "dshow/graph/DevicePropertyBag.h"
#include "dshow/graph/FilterInterfaces.h"

#include <cstring>

namespace dshow
{
DeviceMoniker::DeviceMoniker(DeviceEntry entry) : FEntry(std::move(entry)) {}

HRESULT DeviceMoniker::BindToObject(IBindCtx*, IMoniker*, REFIID riidResult, void** ppvResult)
{
    if (!ppvResult)
        return E_POINTER;
    *ppvResult = nullptr;
    if (!FEntry.Bind)
        return E_NOTIMPL;
    // Holds the reference that Bind gives; QueryInterface adds the caller's own, so an unsupported
    // riidResult leaves no reference behind.
    ComPtr<IBaseFilter> filter;
    if (const HRESULT hr = FEntry.Bind(&filter); FAILED(hr))
        return hr;
    if (!filter)
        return E_UNEXPECTED;
    return filter->QueryInterface(riidResult, ppvResult);
}

HRESULT DeviceMoniker::BindToStorage(IBindCtx*, IMoniker*, REFIID riid, void** ppvObj)
{
    if (!ppvObj)
        return E_POINTER;
    *ppvObj = nullptr;
    if (riid != IID_IPropertyBag)
        return E_NOINTERFACE;
    return ComObject<DevicePropertyBag>::CreateInstance(riid, ppvObj, FEntry.Properties);
}

HRESULT DeviceMoniker::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* ppszDisplayName)
{
    if (!ppszDisplayName)
        return E_POINTER;
    // A DevicePath of "x1" gives "@device:pnp:x1"; without that property the prefix stands alone.
    std::string name = "@device:pnp:";
    for (const auto& [key, value] : FEntry.Properties)
        if (key == "DevicePath")
            name += value;
    *ppszDisplayName = static_cast<LPOLESTR>(CoTaskMemAlloc(name.size() + 1));
    if (!*ppszDisplayName)
        return E_OUTOFMEMORY;
    // The extra byte copies the terminating zero.
    std::memcpy(*ppszDisplayName, name.c_str(), name.size() + 1);
    return S_OK;
}
} // namespace dshow
