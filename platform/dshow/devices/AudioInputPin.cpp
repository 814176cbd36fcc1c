#include "dshow/devices/AudioInputPin.h"

#include "dshow/graph/GraphErrors.h"

namespace dshow::devices
{
AudioInputPin::AudioInputPin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name, LONG index)
    : BasePin(filter, std::move(name), PINDIR_INPUT), FCard(std::move(card)), FIndex(index)
{}

HRESULT AudioInputPin::CheckMediaType(const AM_MEDIA_TYPE&) const
{
    return VFW_E_TYPE_NOT_ACCEPTED; // a connector of the device, not a pin to connect to
}

HRESULT AudioInputPin::Check() const
{
    return FCard->AudioDevicePlugged() ? S_OK : E_DEVICE_NOT_CONNECTED;
}

HRESULT AudioInputPin::put_Enable(BOOL fEnable)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    FCard->Settings().SetAudioInputEnabled(FIndex, fEnable != FALSE);
    return S_OK;
}

HRESULT AudioInputPin::get_Enable(BOOL* pfEnable)
{
    if (!pfEnable)
        return E_POINTER;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *pfEnable = FCard->Settings().AudioInputEnabled(FIndex) ? TRUE : FALSE;
    return S_OK;
}

HRESULT AudioInputPin::put_Mono(BOOL fMono)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    std::lock_guard lock(FLock);
    FMono = fMono != FALSE;
    return S_OK;
}

HRESULT AudioInputPin::get_Mono(BOOL* pfMono)
{
    if (!pfMono)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *pfMono = FMono ? TRUE : FALSE;
    return S_OK;
}

HRESULT AudioInputPin::put_MixLevel(double Level)
{
    if (Level < 0.0 || Level > 1.0)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    std::lock_guard lock(FLock);
    FLevel = Level;
    return S_OK;
}

HRESULT AudioInputPin::get_MixLevel(double* pLevel)
{
    if (!pLevel)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *pLevel = FLevel;
    return S_OK;
}

HRESULT AudioInputPin::put_Pan(double Pan)
{
    if (Pan < -1.0 || Pan > 1.0)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    std::lock_guard lock(FLock);
    FPan = Pan;
    return S_OK;
}

HRESULT AudioInputPin::get_Pan(double* pPan)
{
    if (!pPan)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *pPan = FPan;
    return S_OK;
}
} // namespace dshow::devices
