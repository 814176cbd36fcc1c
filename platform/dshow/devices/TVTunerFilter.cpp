/*
 * Puts the COM tuner interfaces in front of the card's settings object, which holds the tuning
 * state, so the filter itself keeps no channel, country or input of its own. A typical call tests
 * its arguments, returns the failure of Check if there is one, and then reads or changes
 * Card().Settings(). The kernel-streaming property methods reach the same settings, so a frequency
 * set there and a channel set through IAMTVTuner act on one shared state. The constructor adds the
 * output pins that wire the filter to the rest of the card.
 */
#include "dshow/devices/TVTunerFilter.h"

#include "com/Property.h"
#include "dshow/analog/PropertyPageIds.h"
#include "dshow/analog/TunerProperties.h"
#include "dshow/devices/WiringPin.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

#include <cstring>

namespace dshow::devices
{
// The single CLSID is the property page that the base class is given for this filter.
TVTunerFilter::TVTunerFilter(std::shared_ptr<AnalogCard> card)
    : DeviceFilter(std::move(card), {CLSID_TVTunerFilterPropertyPage})
{
    AddPin<WiringPin>("Analog Video", PINDIR_OUTPUT, MEDIATYPE_AnalogVideo, Card().Medium(CardConnection::TunerVideo));
    // A card without analog sound gets no sound pin at all, so code looking for pins must not
    // assume that a second one exists.
    if (Card().Device().AnalogType != broadcast::AnalogDeviceType::NOSTREAM_AUDIO_NONE)
        AddPin<WiringPin>("Analog Audio", PINDIR_OUTPUT, MEDIATYPE_AnalogAudio,
                          Card().Medium(CardConnection::TunerAudio));
}

// The two subchannel arguments are ignored. The range test is left to TuneChannel, whose result
// goes back to the caller unchanged.
HRESULT TVTunerFilter::put_Channel(LONG lChannel, LONG, LONG)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return Card().Settings().TuneChannel(lChannel);
}

// All three pointers are tested before anything is written, so a failing call leaves every output
// untouched. The subchannels are reported as the default because put_Channel keeps none.
HRESULT TVTunerFilter::get_Channel(LONG* plChannel, LONG* plVideoSubChannel, LONG* plAudioSubChannel)
{
    if (!plChannel || !plVideoSubChannel || !plAudioSubChannel)
        return E_POINTER;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *plChannel = Card().Settings().Channel();
    *plVideoSubChannel = *plAudioSubChannel = AMTUNER_SUBCHAN_DEFAULT;
    return S_OK;
}

// Min and Max come from one Range() result, so the pair belongs together even if the settings
// change between two calls.
HRESULT TVTunerFilter::ChannelMinMax(LONG* lChannelMin, LONG* lChannelMax)
{
    if (!lChannelMin || !lChannelMax)
        return E_POINTER;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    const ChannelRange range = Card().Settings().Range();
    *lChannelMin = range.Min;
    *lChannelMax = range.Max;
    return S_OK;
}

// Zero and negative codes are refused before the card is looked at, so they give E_INVALIDARG
// whatever state the card is in.
HRESULT TVTunerFilter::put_CountryCode(LONG lCountryCode)
{
    if (lCountryCode <= 0)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    Card().Settings().SetCountryCode(lCountryCode);
    return S_OK;
}

HRESULT TVTunerFilter::get_CountryCode(LONG* plCountryCode)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plCountryCode, Card().Settings().CountryCode());
}

HRESULT TVTunerFilter::put_TuningSpace(LONG lTuningSpace)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    Card().Settings().SetTuningSpace(lTuningSpace);
    return S_OK;
}

HRESULT TVTunerFilter::get_TuningSpace(LONG* plTuningSpace)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plTuningSpace, Card().Settings().TuningSpace());
}

// There are no users to tell apart: the handle is ignored and the answer is just that of Check.
HRESULT TVTunerFilter::Logon(HANDLE)
{
    return Check();
}

// Logon keeps nothing, so there is nothing to undo, and this succeeds without asking Check.
HRESULT TVTunerFilter::Logout()
{
    return S_OK;
}

// The answer has two values only, signal or no signal; no strength is measured.
HRESULT TVTunerFilter::SignalPresent(LONG* plSignalStrength)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plSignalStrength, Card().Settings().Signal().Present ? AMTUNER_SIGNALPRESENT : AMTUNER_NOSIGNAL);
}

HRESULT TVTunerFilter::put_Mode(AMTunerModeType lMode)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return Card().Settings().SetMode(lMode);
}

HRESULT TVTunerFilter::get_Mode(AMTunerModeType* plMode)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plMode, Card().Settings().Mode());
}

// TV is the only mode offered; put_Mode leaves it to SetMode to accept or refuse a mode.
HRESULT TVTunerFilter::GetAvailableModes(LONG* plModes)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plModes, AMTUNER_MODE_TV);
}

// Notifications are not offered, so a client that wants to follow the signal has to poll
// SignalPresent.
HRESULT TVTunerFilter::RegisterNotificationCallBack(IAMTunerNotification*, LONG)
{
    return E_NOTIMPL;
}

HRESULT TVTunerFilter::UnRegisterNotificationCallBack(IAMTunerNotification*)
{
    return E_NOTIMPL;
}

HRESULT TVTunerFilter::get_AvailableTVFormats(LONG* lAnalogVideoStandard)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(lAnalogVideoStandard, Card().Settings().AvailableStandards());
}

HRESULT TVTunerFilter::get_TVFormat(LONG* plAnalogVideoStandard)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plAnalogVideoStandard, Card().Settings().Standard());
}

// Finding no signal is not an error: the call returns S_OK with 0 in plFoundSignal, and 1 when a
// signal was found. On a failure plFoundSignal is not written.
HRESULT TVTunerFilter::AutoTune(LONG lChannel, LONG* plFoundSignal)
{
    if (!plFoundSignal)
        return E_POINTER;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    const ChannelRange range = Card().Settings().Range();
    // The bounds are inclusive. With the antenna range 2 to 69, channel 1 or 70 stops here, while
    // 2 and 69 go on to the search.
    if (lChannel < range.Min || lChannel > range.Max)
        return E_INVALIDARG;
    *plFoundSignal = Card().Settings().AutoTune(lChannel) ? 1 : 0;
    return S_OK;
}

HRESULT TVTunerFilter::StoreAutoTune()
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    Card().Settings().StoreFineTuning();
    return S_OK;
}

HRESULT TVTunerFilter::get_NumInputConnections(LONG* plNumInputConnections)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plNumInputConnections, CardSettings::InputCount);
}

// The index is not tested here; SetInputType judges both arguments and its result is returned.
HRESULT TVTunerFilter::put_InputType(LONG lIndex, TunerInputType InputType)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return Card().Settings().SetInputType(lIndex, InputType);
}

// InputType returns the type itself and not an HRESULT, so the index has to be tested here first.
// Valid indexes run from 0 to InputCount - 1.
HRESULT TVTunerFilter::get_InputType(LONG lIndex, TunerInputType* pInputType)
{
    if (!pInputType)
        return E_POINTER;
    if (lIndex < 0 || lIndex >= CardSettings::InputCount)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *pInputType = Card().Settings().InputType(lIndex);
    return S_OK;
}

HRESULT TVTunerFilter::put_ConnectInput(LONG lIndex)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return Card().Settings().SetConnectedInput(lIndex);
}

HRESULT TVTunerFilter::get_ConnectInput(LONG* plIndex)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plIndex, Card().Settings().ConnectedInput());
}

HRESULT TVTunerFilter::get_VideoFrequency(LONG* lFreq)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(lFreq, static_cast<LONG>(Card().Settings().VideoFrequencyHz()));
}

HRESULT TVTunerFilter::get_AudioFrequency(LONG* lFreq)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(lFreq, static_cast<LONG>(Card().Settings().AudioFrequencyHz()));
}

// Shared gate of Set and Get. The order decides which error a caller sees: an unknown set is
// reported before an unknown id, then a null or short buffer, and the card's state comes last.
HRESULT TVTunerFilter::CheckFrequencyProperty(REFGUID set, DWORD id, LPVOID data, DWORD size) const
{
    if (set != PROPSETID_TUNER)
        return E_PROP_SET_UNSUPPORTED;
    if (id != KSPROPERTY_TUNER_FREQUENCY)
        return E_PROP_ID_UNSUPPORTED;
    if (!data)
        return E_POINTER;
    // The buffer must hold the whole structure, including its leading property header. A larger
    // one is accepted and the rest of it is ignored.
    if (size < sizeof(KSPROPERTY_TUNER_FREQUENCY_S))
        return E_INVALIDARG;
    return Check();
}

// Tunes to a bare frequency instead of a channel. Only the Frequency field of the caller's
// structure is used; its channel, country and flags have no effect.
HRESULT TVTunerFilter::Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData)
{
    if (const HRESULT hr = CheckFrequencyProperty(guidPropSet, dwPropID, pPropData, cbPropData); FAILED(hr))
        return hr;
    KSPROPERTY_TUNER_FREQUENCY_S frequency;
    // Copying into a local structure means the caller's buffer needs no particular alignment.
    std::memcpy(&frequency, pPropData, sizeof frequency);
    if (frequency.Frequency == 0)
        return E_INVALIDARG;
    Card().Settings().TuneFrequency(frequency.Frequency);
    return S_OK;
}

// Builds the complete structure locally and copies it out at the end, so the caller's buffer is
// untouched when the checks fail. The instance data is not used.
HRESULT TVTunerFilter::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                           DWORD* pcbReturned)
{
    if (const HRESULT hr = CheckFrequencyProperty(guidPropSet, dwPropID, pPropData, cbPropData); FAILED(hr))
        return hr;
    CardSettings& settings = Card().Settings();
    KSPROPERTY_TUNER_FREQUENCY_S frequency{};
    frequency.Property.Set = PROPSETID_TUNER;
    frequency.Property.Id = KSPROPERTY_TUNER_FREQUENCY;
    frequency.Property.Flags = KSPROPERTY_TYPE_GET;
    frequency.Frequency = settings.VideoFrequencyHz();
    // No earlier frequency is kept, so the last one is reported as equal to the current one.
    frequency.LastFrequency = frequency.Frequency;
    frequency.TuningFlags = KS_TUNER_TUNING_EXACT;
    // The default subchannel is a negative constant, so the cast makes it a ULONG with all bits
    // set.
    frequency.VideoSubChannel = frequency.AudioSubChannel = static_cast<ULONG>(AMTUNER_SUBCHAN_DEFAULT);
    frequency.Channel = static_cast<ULONG>(settings.Channel());
    frequency.Country = static_cast<ULONG>(settings.CountryCode());
    std::memcpy(pPropData, &frequency, sizeof frequency);
    // The returned size is optional; a caller may pass null.
    if (pcbReturned)
        *pcbReturned = sizeof frequency;
    return S_OK;
}

// Does not call Check, so support can be queried whatever state the card is in. A null
// pTypeSupport is allowed and turns the call into a plain test for the property.
HRESULT TVTunerFilter::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (guidPropSet != PROPSETID_TUNER)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != KSPROPERTY_TUNER_FREQUENCY)
        return E_PROP_ID_UNSUPPORTED;
    if (pTypeSupport)
        *pTypeSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    return S_OK;
}
} // namespace dshow::devices
