#pragma once
// The property bag of a device moniker: its text properties, read as VT_BSTR.

#include "com/ComObject.h"
#include "dshow/graph/DeviceEnumInterfaces.h"

#include <string>
#include <utility>
#include <vector>

namespace dshow
{
class DevicePropertyBag : public ComObjectRoot, public IPropertyBag
{
public:
    using Interfaces = InterfaceList<IPropertyBag>;

    explicit DevicePropertyBag(std::vector<std::pair<std::string, std::string>> properties);

    // E_INVALIDARG for a property the device does not have.
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    // The bag is read-only: E_ACCESSDENIED.
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

private:
    std::vector<std::pair<std::string, std::string>> FProperties;
};
} // namespace dshow
