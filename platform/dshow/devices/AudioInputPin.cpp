/*
 * Presents one audio input as a pin that refuses every media type and serves only its mixer
 * settings. The enable switch lives in the card's settings under this input's index, where the
 * capture filter's sound check reads it for input 0; mono, level and pan stay in the pin under its
 * own lock. Setters and get_Enable fail once the device is gone, while the other getters still
 * answer.
 */
#include "dshow/devices/AudioInputPin.h"

#include "com/Property.h"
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
    // Any nonzero BOOL counts as enabled, so 1 and -1 store the same value.
    FCard->Settings().SetAudioInputEnabled(FIndex, fEnable != FALSE);
    return S_OK;
}

HRESULT AudioInputPin::get_Enable(BOOL* pfEnable)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(pfEnable, FCard->Settings().AudioInputEnabled(FIndex) ? TRUE : FALSE);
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
    std::lock_guard lock(FLock);
    return com::Out(pfMono, FMono ? TRUE : FALSE);
}

HRESULT AudioInputPin::put_MixLevel(double Level)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // The lock is handed to the property instead of being taken here; std::mutex is not recursive,
    // so do not hold it around this call.
    return FLevel.Put(Level, FLock);
}

HRESULT AudioInputPin::get_MixLevel(double* pLevel)
{
    return FLevel.Get(pLevel, FLock);
}

HRESULT AudioInputPin::put_Pan(double Pan)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return FPan.Put(Pan, FLock);
}

HRESULT AudioInputPin::get_Pan(double* pPan)
{
    return FPan.Get(pPan, FLock);
}
} // namespace dshow::devices
