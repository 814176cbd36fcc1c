/*
 * Presents the card's routing as a crossbar whose connectors are described by two tables built in
 * the constructor, alongside the pins. The position in a table is the pin index callers use, and
 * for inputs it is also the route number stored in CardSettings. The filter keeps no route of its
 * own: Route writes to the shared settings and get_IsRoutedTo reads them back, so other filters of
 * the card see the same routes. Route relies on CanRoute for its checks.
 */
#include "dshow/devices/CrossbarFilter.h"

#include "dshow/devices/WiringPin.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
CrossbarFilter::CrossbarFilter(std::shared_ptr<AnalogCard> card) : DeviceFilter(std::move(card), {})
{
    // A card without sound gets no audio connectors, and its video connectors then have -1 as
    // their related pin.
    const bool sound = Card().Device().AnalogType != broadcast::AnalogDeviceType::NOSTREAM_AUDIO_NONE;
    // Inputs in the order of CardSettings' routes: 0 tuner picture, 3 tuner sound.
    FInputs = {{PhysConn_Video_Tuner, sound ? 3 : -1},
               {PhysConn_Video_Composite, sound ? 4 : -1},
               {PhysConn_Video_SVideo, sound ? 4 : -1}};
    // Related is an index on the same side: output 0 names output 1, the sound that goes with the
    // picture.
    FOutputs = {{PhysConn_Video_VideoDecoder, sound ? 1 : -1}};
    if (sound)
    {
        // Pushed after the three video inputs, these land at 3 and 4, the indexes the video
        // entries name above. Composite and S-video share line input 4, which can name only one of
        // them back and names composite.
        FInputs.push_back({PhysConn_Audio_Tuner, 0});
        FInputs.push_back({PhysConn_Audio_Line, 1});
        FOutputs.push_back({PhysConn_Audio_AudioDecoder, 0});
    }
    // Pins are added in the order of the tables, so the number in each name matches the
    // connector's index.
    AddPin<WiringPin>("0: Video Tuner In", PINDIR_INPUT, MEDIATYPE_AnalogVideo,
                      Card().Medium(CardConnection::TunerVideo));
    AddPin<WiringPin>("1: Video Composite In", PINDIR_INPUT, MEDIATYPE_AnalogVideo,
                      Card().Medium(CardConnection::CompositeIn));
    AddPin<WiringPin>("2: Video SVideo In", PINDIR_INPUT, MEDIATYPE_AnalogVideo,
                      Card().Medium(CardConnection::SVideoIn));
    if (sound)
    {
        AddPin<WiringPin>("3: Audio Tuner In", PINDIR_INPUT, MEDIATYPE_AnalogAudio,
                          Card().Medium(CardConnection::TVAudioOut));
        AddPin<WiringPin>("4: Audio Line In", PINDIR_INPUT, MEDIATYPE_AnalogAudio,
                          Card().Medium(CardConnection::AudioLineIn));
    }
    AddPin<WiringPin>("0: Video Decoder Out", PINDIR_OUTPUT, MEDIATYPE_AnalogVideo,
                      Card().Medium(CardConnection::DecoderVideo));
    if (sound)
        AddPin<WiringPin>("1: Audio Decoder Out", PINDIR_OUTPUT, MEDIATYPE_AnalogAudio,
                          Card().Medium(CardConnection::DecoderAudio));
}

HRESULT CrossbarFilter::get_PinCounts(LONG* OutputPinCount, LONG* InputPinCount)
{
    if (!OutputPinCount || !InputPinCount)
        return E_POINTER;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *OutputPinCount = static_cast<LONG>(FOutputs.size());
    *InputPinCount = static_cast<LONG>(FInputs.size());
    return S_OK;
}

HRESULT CrossbarFilter::CanRoute(LONG OutputPinIndex, LONG InputPinIndex)
{
    if (OutputPinIndex < 0 || OutputPinIndex >= static_cast<LONG>(FOutputs.size()) || InputPinIndex < -1 ||
        InputPinIndex >= static_cast<LONG>(FInputs.size()))
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Has to come before the comparison below, which would otherwise index the table with -1.
    if (InputPinIndex == -1)
        return S_OK; // nothing routed
    // Picture and sound cannot be mixed: on a card with sound, output 0 with input 3 gives
    // S_FALSE, a valid question answered with no.
    return IsVideo(FOutputs[OutputPinIndex].Type) == IsVideo(FInputs[InputPinIndex].Type) ? S_OK : S_FALSE;
}

HRESULT CrossbarFilter::Route(LONG OutputPinIndex, LONG InputPinIndex)
{
    const HRESULT can = CanRoute(OutputPinIndex, InputPinIndex);
    // S_FALSE is a success code, so FAILED does not catch it; it is turned into E_INVALIDARG here
    // so the caller sees that nothing was routed.
    if (can != S_OK)
        return FAILED(can) ? can : E_INVALIDARG;
    // The settings hold one route for each kind, so the kind of the output selects which one
    // changes. An input of -1 is stored as no route.
    if (IsVideo(FOutputs[OutputPinIndex].Type))
        Card().Settings().SetVideoRoute(InputPinIndex);
    else
        Card().Settings().SetAudioRoute(InputPinIndex);
    return S_OK;
}

HRESULT CrossbarFilter::get_IsRoutedTo(LONG OutputPinIndex, LONG* InputPinIndex)
{
    if (!InputPinIndex)
        return E_POINTER;
    if (OutputPinIndex < 0 || OutputPinIndex >= static_cast<LONG>(FOutputs.size()))
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *InputPinIndex = IsVideo(FOutputs[OutputPinIndex].Type) ? Card().Settings().VideoRoute()
                                                            : Card().Settings().AudioRoute();
    return S_OK;
}

HRESULT CrossbarFilter::get_CrossbarPinInfo(BOOL IsInputPin, LONG PinIndex, LONG* PinIndexRelated, LONG* PhysicalType)
{
    if (!PinIndexRelated || !PhysicalType)
        return E_POINTER;
    // The related index returned below refers to this same side.
    const std::vector<Connector>& side = IsInputPin ? FInputs : FOutputs;
    if (PinIndex < 0 || PinIndex >= static_cast<LONG>(side.size()))
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    *PinIndexRelated = side[PinIndex].Related;
    *PhysicalType = side[PinIndex].Type;
    return S_OK;
}
} // namespace dshow::devices
