/*
 * Builds the pins that suit the card's kind, then answers decoder and property-set calls from the
 * card's shared settings. The video standard has two ways in, put_TVFormat and the tuner property,
 * and both end in the same SetStandard, so each sees what the other set. Calls that reach the
 * card's settings go through Check() first and then, where there is one, the fault that makes them
 * fail. VCR locking and output enable are kept in the filter itself under FDecoderLock.
 */
#include "dshow/devices/CaptureFilter.h"

#include "com/Property.h"
#include "dshow/analog/PropertyPageIds.h"
#include "dshow/analog/TunerProperties.h"
#include "dshow/devices/AudioCapturePin.h"
#include "dshow/devices/StreamCapturePin.h"
#include "dshow/devices/VideoCapturePin.h"
#include "dshow/devices/WiringPin.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

#include <cstring>

namespace dshow::devices
{
using broadcast::AnalogDeviceType;

CaptureFilter::CaptureFilter(std::shared_ptr<AnalogCard> card)
    : VideoCaptureFilterBase(std::move(card), {CLSID_AnalogVideoDecoderPropertyPage, CLSID_VideoProcAmpPropertyPage,
                                               CLSID_VideoStreamConfigPropertyPage})
{
    const broadcast::DeviceInfo& device = Card().Device();
    const AnalogDeviceType type = device.AnalogType;
    // NOSTREAM_AUDIO_NONE is the one kind without sound; it gets no analog audio input and no
    // audio output.
    const bool sound = type != AnalogDeviceType::NOSTREAM_AUDIO_NONE;

    auto* video = AddPin<WiringPin>("Analog Video In", PINDIR_INPUT, MEDIATYPE_AnalogVideo,
                                    Card().Medium(CardConnection::DecoderVideo));
    video->SetCategory(PIN_CATEGORY_ANALOGVIDEOIN);
    if (sound)
        AddPin<WiringPin>("Analog Audio In", PINDIR_INPUT, MEDIATYPE_AnalogAudio,
                          Card().Medium(CardConnection::DecoderAudio));

    // Only the first listed format counts, and only its start: a name beginning with "NTSC" gives
    // 720x480 at 30000/1001, about 29.97 pictures a second. Another name or an empty list gives
    // 720x576 at 25. This is settled once here, so a later change of standard does not alter the
    // sizes the pins offer.
    const bool ntsc = !device.VideoFormats.empty() && device.VideoFormats.front().rfind("NTSC", 0) == 0;
    const int width = 720, height = ntsc ? 480 : 576;
    const int rateNum = ntsc ? 30000 : 25, rateDen = ntsc ? 1001 : 1;
    switch (type)
    {
    case AnalogDeviceType::MPEG2_TS:
        AddPin<StreamCapturePin>(CardPtr(), "Capture", MEDIASUBTYPE_MPEG2_TRANSPORT);
        break;
    // The second size is half of the first in both directions: 360x288, or 360x240 for NTSC.
    case AnalogDeviceType::NOSTREAM_AUDIO_NORMAL:
        AddPin<VideoCapturePin>(CardPtr(), "Capture", MEDIASUBTYPE_YUY2,
                                std::vector<VideoCapturePin::Size>{{width, height}, {width / 2, height / 2}}, rateNum,
                                rateDen);
        // The lambda keeps its own card pointer and reads the route when it is called, so a route
        // changed after construction is seen.
        AddPin<AudioCapturePin>(CardPtr(), "Audio", [card = CardPtr()] {
            return card->Settings().AudioRoute() == CardSettings::AudioTunerRoute;
        });
        break;
    case AnalogDeviceType::NOSTREAM_AUDIO_NONE:
        AddPin<VideoCapturePin>(CardPtr(), "Capture", MEDIASUBTYPE_UYVY,
                                std::vector<VideoCapturePin::Size>{{width, height}}, rateNum, rateDen);
        break;
    // Any kind not named above also lands here. The medium is the card's EncoderVideo one, which
    // ties the pin to the encoder of this card.
    default: // MPEG2_PS: the raw pictures go to the card's encoder
    {
        auto* capture = AddPin<VideoCapturePin>(CardPtr(), "Capture", MEDIASUBTYPE_YUY2,
                                                std::vector<VideoCapturePin::Size>{{width, height}}, rateNum, rateDen);
        capture->SetMedium(Card().Medium(CardConnection::EncoderVideo));
        break;
    }
    }
}

// FailRun is read only after WaitWhileRunHeld has returned, so what counts is the fault at that
// moment, not at the start of the call.
HRESULT CaptureFilter::CanRun()
{
    WaitWhileRunHeld(Card().Device().DevicePath);
    return Card().Faults().FailRun ? E_FAIL : S_OK;
}

HRESULT CaptureFilter::get_AvailableTVFormats(LONG* lAnalogVideoStandard)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(lAnalogVideoStandard, Card().Settings().AvailableStandards());
}

HRESULT CaptureFilter::put_TVFormat(LONG lAnalogVideoStandard)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Tested after Check(), so a failing card reports its own error rather than the E_FAIL of the
    // fault.
    if (Card().Faults().RefuseTVFormat)
        return E_FAIL;
    return Card().Settings().SetStandard(lAnalogVideoStandard);
}

HRESULT CaptureFilter::get_TVFormat(LONG* plAnalogVideoStandard)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plAnalogVideoStandard, Card().Settings().Standard());
}

HRESULT CaptureFilter::get_HorizontalLocked(LONG* plLocked)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Lock follows the signal: 1 while the card's settings report one present, otherwise 0.
    return com::Out(plLocked, Card().Settings().Signal().Present ? 1 : 0);
}

HRESULT CaptureFilter::put_VCRHorizontalLocking(LONG lVCRHorizontalLocking)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return FVcrLocking.Put(lVCRHorizontalLocking, FDecoderLock);
}

// Answers from the stored value without asking Check(), unlike the matching put.
HRESULT CaptureFilter::get_VCRHorizontalLocking(LONG* plVCRHorizontalLocking)
{
    return FVcrLocking.Get(plVCRHorizontalLocking, FDecoderLock);
}

HRESULT CaptureFilter::get_NumberOfLines(LONG* plNumberOfLines)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // One bit in common with the 525-line mask is enough for 525. Everything else gives 625, a
    // standard of 0 included.
    return com::Out(plNumberOfLines, (Card().Settings().Standard() & AnalogVideoMask_525Lines) ? 525 : 625);
}

HRESULT CaptureFilter::put_OutputEnable(LONG lOutputEnable)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return FOutputEnable.Put(lOutputEnable, FDecoderLock);
}

HRESULT CaptureFilter::get_OutputEnable(LONG* plOutputEnable)
{
    return FOutputEnable.Get(plOutputEnable, FDecoderLock);
}

// The order of tests decides the error a caller sees: unknown set, unknown property, null data,
// short data, and only then the state of the card. The instance data is ignored; the value comes
// from pPropData alone.
HRESULT CaptureFilter::Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData)
{
    if (guidPropSet != PROPSETID_TUNER)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != KSPROPERTY_TUNER_STANDARD)
        return E_PROP_ID_UNSUPPORTED;
    if (!pPropData)
        return E_POINTER;
    // A larger buffer is accepted; only the leading structure is used.
    if (cbPropData < sizeof(KSPROPERTY_TUNER_STANDARD_S))
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    if (Card().Faults().RefuseStandardProperty)
        return E_FAIL;
    KSPROPERTY_TUNER_STANDARD_S standard;
    // Copied out because the caller's buffer is plain bytes with no promised alignment. Only
    // Standard is used; the property header inside the structure is not compared with the
    // arguments.
    std::memcpy(&standard, pPropData, sizeof standard);
    return Card().Settings().SetStandard(static_cast<LONG>(standard.Standard));
}

HRESULT CaptureFilter::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                           DWORD* pcbReturned)
{
    if (guidPropSet != PROPSETID_TUNER)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != KSPROPERTY_TUNER_STANDARD)
        return E_PROP_ID_UNSUPPORTED;
    if (!pPropData)
        return E_POINTER;
    if (cbPropData < sizeof(KSPROPERTY_TUNER_STANDARD_S))
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Zeroed first, so fields not filled below reach the caller as 0 and not as stray memory.
    KSPROPERTY_TUNER_STANDARD_S standard{};
    standard.Property.Set = PROPSETID_TUNER;
    standard.Property.Id = KSPROPERTY_TUNER_STANDARD;
    standard.Property.Flags = KSPROPERTY_TYPE_GET;
    standard.Standard = static_cast<ULONG>(Card().Settings().Standard());
    std::memcpy(pPropData, &standard, sizeof standard);
    // The count is optional; a null pointer just leaves it out.
    if (pcbReturned)
        *pcbReturned = sizeof standard;
    return S_OK;
}

// Describes the interface and not the card, so it does not call Check(). A null pTypeSupport still
// gets the yes or no through the result.
HRESULT CaptureFilter::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (guidPropSet != PROPSETID_TUNER)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != KSPROPERTY_TUNER_STANDARD)
        return E_PROP_ID_UNSUPPORTED;
    if (pTypeSupport)
        *pTypeSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    return S_OK;
}
} // namespace dshow::devices
