/*
 * Models a card's TV audio stage as an input and an output wiring pin plus a sound mode that this
 * filter keeps itself. The mode is guarded by FModeLock, and reading it does not ask whether the
 * card is still there, while setting it does.
 */
#include "dshow/devices/TVAudioFilter.h"

#include "com/Property.h"
#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/WiringPin.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
TVAudioFilter::TVAudioFilter(std::shared_ptr<AnalogCard> card)
    : DeviceFilter(std::move(card), {CLSID_TVAudioFilterPropertyPage})
{
    AddPin<WiringPin>("TVAudio In", PINDIR_INPUT, MEDIATYPE_AnalogAudio, Card().Medium(CardConnection::TunerAudio));
    AddPin<WiringPin>("TVAudio Out", PINDIR_OUTPUT, MEDIATYPE_AnalogAudio, Card().Medium(CardConnection::TVAudioOut));
}

HRESULT TVAudioFilter::GetHardwareSupportedTVAudioModes(LONG* plModes)
{
    if (!plModes)
        return E_POINTER;
    *plModes = Modes;
    // The modes are written before the card is asked, so a caller gets them even along with a
    // failure code.
    return Check();
}

HRESULT TVAudioFilter::GetAvailableTVAudioModes(LONG* plModes)
{
    if (!plModes)
        return E_POINTER;
    *plModes = Modes;
    return Check();
}

HRESULT TVAudioFilter::get_TVAudioMode(LONG* plMode)
{
    std::lock_guard lock(FModeLock);
    return com::Out(plMode, FMode);
}

HRESULT TVAudioFilter::put_TVAudioMode(LONG lMode)
{
    // Each set bit must be in Modes and at least one must be set; a combination of supported bits
    // passes.
    if ((lMode & ~Modes) != 0 || lMode == 0)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Taken only after both tests, so a refused call leaves the former mode in place.
    std::lock_guard lock(FModeLock);
    FMode = lMode;
    return S_OK;
}

HRESULT TVAudioFilter::RegisterNotificationCallBack(IAMTunerNotification*, LONG)
{
    return E_NOTIMPL;
}

HRESULT TVAudioFilter::UnRegisterNotificationCallBack(IAMTunerNotification*)
{
    return E_NOTIMPL;
}
} // namespace dshow::devices
