/*
 * Turns the device entries of a category into monikers and returns an enumerator over them. A
 * missing directory and an empty category both give S_FALSE with a null enumerator, so a caller
 * must test for S_OK and not just for success.
 */
#include "dshow/graph/SystemDeviceEnum.h"

#include "com/ComEnumerator.h"
#include "com/ObjectMap.h"
#include "dshow/graph/DeviceDirectory.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/DeviceMoniker.h"

namespace dshow
{
QEL_OBJECT_ENTRY_AUTO(CLSID_SystemDeviceEnum, SystemDeviceEnum);

HRESULT SystemDeviceEnum::CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker, DWORD)
{
    if (!ppEnumMoniker)
        return E_POINTER;
    *ppEnumMoniker = nullptr;
    std::shared_ptr<DeviceDirectory> directory = CurrentDeviceDirectory();
    if (!directory)
        return S_FALSE;
    std::vector<ComPtr<IMoniker>> monikers;
    for (DeviceEntry& entry : directory->Devices(clsidDeviceClass))
    {
        ComPtr<IMoniker> moniker;
        // One moniker that can't be made fails the whole call; those made so far are released with
        // the vector.
        if (const HRESULT hr = ComObject<DeviceMoniker>::CreateInstance(
                IID_IMoniker, reinterpret_cast<void**>(&moniker), std::move(entry));
            FAILED(hr))
            return hr;
        monikers.push_back(std::move(moniker));
    }
    if (monikers.empty())
        return S_FALSE;
    return ComEnumerator<IEnumMoniker, com::InterfaceItems<IMoniker>>::Create(std::move(monikers), ppEnumMoniker);
}
} // namespace dshow
