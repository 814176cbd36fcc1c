// The engine's answers to the device interface members that the digital server shares with the
// analog one (CQELVantorDeviceBase).
#include "digital/CBDADeviceEngine.h"

#include "digital/CVantorDTV.h"

HRESULT CBDADeviceEngine::DetectDevices()
{
    owner->ClearLastError();
    // The old list goes before the search. The outcome of the search is not passed on: the caller
    // gets S_OK also when no tuner turned up.
    ClearTunerList();
    DetectDevicesAndLog();
    return S_OK;
}

HRESULT CBDADeviceEngine::DeviceName(ULONG index, std::string& name) const
{
    // An index without a tuner gives E_INVALIDARG and leaves name as it was.
    const std::optional<tagBDATunerDevice> tuner = TunerAt(index);
    if (!tuner)
        return E_INVALIDARG;
    name = tuner->friendlyName;
    return S_OK;
}

HRESULT CBDADeviceEngine::GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    return HandOutPropertyPage(true, pIFilter, pIPropPage);
}

// Serves the tuner page and the capture page alike. Detach passes the references on, so the caller
// must release both pointers. S_OK comes back also when there is no page: test *pIPropPage, since
// *pIFilter is written only along with a page.
HRESULT CBDADeviceEngine::HandOutPropertyPage(bool tunerFilter, IUnknown** pIFilter, IUnknown** pIPropPage)
{
    owner->ClearLastError();
    ComPtr<IBaseFilter> filter;
    ComPtr<ISpecifyPropertyPages> pages = tunerFilter ? GetTunerPropertyPages(filter) : GetCapturePropertyPages(filter);
    *pIPropPage = pages ? static_cast<IUnknown*>(pages.Detach()) : nullptr;
    if (*pIPropPage)
        *pIFilter = static_cast<IUnknown*>(filter.Detach());
    return S_OK;
}

bool CBDADeviceEngine::IsDevicePropertySupported(ULONG)
{
    owner->ClearLastError();
    return false;
}

ULONG CBDADeviceEngine::AppliedDevice() const
{
    return owner->AppliedDeviceNum();
}

void CBDADeviceEngine::SetLogFilePath(const std::string& path)
{
    log.SetPath(path);
    owner->DumpBaseFollowsLog(path);
}
