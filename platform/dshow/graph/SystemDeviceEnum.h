#pragma once
// The system device enumerator (class CLSID_SystemDeviceEnum): a moniker enumerator over the
// devices the installed device directory lists for a category, S_FALSE when there are none.

#include "com/ComObject.h"
#include "dshow/graph/DeviceEnumInterfaces.h"

namespace dshow
{
class SystemDeviceEnum : public ComObjectRoot, public ICreateDevEnum
{
public:
    using Interfaces = InterfaceList<ICreateDevEnum>;

    HRESULT STDMETHODCALLTYPE CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker,
                                                    DWORD dwFlags) override;
};
} // namespace dshow
