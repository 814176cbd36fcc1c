/*
 * Presents a card's encoder as a filter with one input and one stream output, and gets and sets
 * its bit rate through IEncoderAPI. The rate is kept in the card's settings and not in the filter,
 * so the filters of one card work on one value. GetValue and SetValue test the pointers first,
 * then the parameter, then the card, which fixes the error a caller sees when several are wrong.
 */
#include "dshow/devices/EncoderFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/EncoderInputPin.h"
#include "dshow/devices/StreamCapturePin.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
namespace
{
bool IsBitRate(const GUID* api)
{
    return api && *api == ENCAPIPARAM_BITRATE;
}

void PutRate(VARIANT* value, LONG rate)
{
    if (!value)
        return;
    // VariantInit does not free what the VARIANT held before, so the argument counts as pure
    // output.
    VariantInit(value);
    value->vt = VT_UI4;
    value->ulVal = static_cast<ULONG>(rate);
}
} // namespace

EncoderFilter::EncoderFilter(std::shared_ptr<AnalogCard> card)
    : DeviceFilter(std::move(card), {CLSID_EncoderPropertyPage})
{
    FInput = AddPin<EncoderInputPin>("Video In", Card().Medium(CardConnection::EncoderVideo));
    AddPin<StreamCapturePin>(CardPtr(), "MPEG Out", MEDIASUBTYPE_MPEG2_PROGRAM);
}

bool EncoderFilter::Streams(CaptureOutputPin& pin) const
{
    return FInput->IsConnected() && pin.Streams();
}

HRESULT EncoderFilter::IsSupported(const GUID* Api)
{
    if (!Api)
        return E_POINTER;
    return IsBitRate(Api) ? S_OK : S_FALSE;
}

HRESULT EncoderFilter::GetParameterRange(const GUID* Api, VARIANT* ValueMin, VARIANT* ValueMax, VARIANT* SteppingDelta)
{
    if (!Api || !ValueMin || !ValueMax || !SteppingDelta)
        return E_POINTER;
    if (!IsBitRate(Api))
        return E_NOTIMPL;
    // No Check here: the limits belong to the class and not to one card, so the range is still
    // answered once the card is gone.
    PutRate(ValueMin, CardSettings::MinEncoderBitRate);
    PutRate(ValueMax, CardSettings::MaxEncoderBitRate);
    PutRate(SteppingDelta, CardSettings::EncoderBitRateStep);
    return S_OK;
}

HRESULT EncoderFilter::GetValue(const GUID* Api, VARIANT* Value)
{
    if (!Api || !Value)
        return E_POINTER;
    if (!IsBitRate(Api))
        return E_NOTIMPL;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    PutRate(Value, Card().Settings().EncoderBitRate());
    return S_OK;
}

HRESULT EncoderFilter::SetValue(const GUID* Api, VARIANT* Value)
{
    if (!Api || !Value)
        return E_POINTER;
    if (!IsBitRate(Api))
        return E_NOTIMPL;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    VARIANT rate;
    VariantInit(&rate);
    // Other types that convert are taken too, such as the string "4000000". Above 0x7FFFFFFF the
    // cast to LONG would go negative: 0x80000000 would become -2147483648.
    if (FAILED(VariantChangeType(&rate, Value, 0, VT_UI4)) || rate.ulVal > 0x7FFFFFFF)
        return E_INVALIDARG;
    return Card().Settings().SetEncoderBitRate(static_cast<LONG>(rate.ulVal));
}
} // namespace dshow::devices
