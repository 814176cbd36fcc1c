/*
 * Keeps a major and a minor channel beside the tuning space and locator held by the base, and lets
 * Clone copy all four. The setters store whatever they get without comparing it to the channel
 * limits of the tuning space.
 */
#include "dshow/bda/ATSCChannelTuneRequest.h"

namespace dshow::bda
{
ATSCChannelTuneRequest::ATSCChannelTuneRequest(ITuningSpace* space) : TuneRequestBase(space) {}

HRESULT ATSCChannelTuneRequest::Clone(ITuneRequest** newRequest)
{
    // Nulled before any step that can fail, so the later early returns leave the caller with null.
    if (!newRequest)
        return E_POINTER;
    *newRequest = nullptr;
    ComPtr<ILocator> locator;
    if (const HRESULT hr = CloneLocator(locator); FAILED(hr))
        return hr;
    ComObject<ATSCChannelTuneRequest>* copy = nullptr;
    if (const HRESULT hr = ComObject<ATSCChannelTuneRequest>::CreateInstance(&copy, FSpace.Get()); FAILED(hr))
        return hr;
    // Channels are copied field by field; a new field must be added here or clones fall back to
    // its default, as -1 for the channels.
    copy->FLocator = locator;
    copy->FChannel = FChannel;
    copy->FMinorChannel = FMinorChannel;
    return copy->QueryInterface(IID_ITuneRequest, reinterpret_cast<void**>(newRequest));
}

HRESULT ATSCChannelTuneRequest::get_Channel(LONG* channel)
{
    return com::Out(channel, FChannel);
}

HRESULT ATSCChannelTuneRequest::put_Channel(LONG channel)
{
    FChannel = channel;
    return S_OK;
}

HRESULT ATSCChannelTuneRequest::get_MinorChannel(LONG* channel)
{
    return com::Out(channel, FMinorChannel);
}

HRESULT ATSCChannelTuneRequest::put_MinorChannel(LONG channel)
{
    FMinorChannel = channel;
    return S_OK;
}
} // namespace dshow::bda
