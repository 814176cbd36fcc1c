#pragma once
// The moniker of one device of the system device enumerator: its property bag (BindToStorage with
// IID_IPropertyBag) and a new filter of it (BindToObject with IID_IBaseFilter or another interface
// of the filter).

#include "com/ComObject.h"
#include "dshow/graph/DeviceDirectory.h"
#include "dshow/graph/DeviceEnumInterfaces.h"

namespace dshow
{
class DeviceMoniker : public ComObjectRoot, public IMoniker
{
public:
    using Interfaces = InterfaceList<IMoniker>;

    explicit DeviceMoniker(DeviceEntry entry);

    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riidResult,
                                           void** ppvResult) override;
    HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riid, void** ppvObj) override;
    // "@device:pnp:" and the device path.
    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) override;

private:
    DeviceEntry FEntry;
};
} // namespace dshow
