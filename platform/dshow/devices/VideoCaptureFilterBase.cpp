/*
 * Answers the statistics, picture adjustment and frame rate interfaces that capture filters share.
 * Frame counts are read from the card on each call, while adjustments live in this object, in a
 * map under FAmpLock that holds only values a client has set. One fixed table supplies the ranges
 * and defaults for GetRange, Set and Get. The frame rate methods all report the single interval
 * worked out by FrameInterval and ignore the pin, index and size they are given.
 */
#include "dshow/devices/VideoCaptureFilterBase.h"

#include "com/Property.h"
#include "com/TaskMemory.h"
#include "dshow/graph/GraphErrors.h"

#include <algorithm>

namespace dshow::devices
{
VideoCaptureFilterBase::VideoCaptureFilterBase(std::shared_ptr<AnalogCard> card, std::vector<CLSID> pages)
    : DeviceFilter(std::move(card), std::move(pages))
{}

HRESULT VideoCaptureFilterBase::GetNumDropped(LONG* plDropped)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plDropped, Card().FramesDropped());
}

HRESULT VideoCaptureFilterBase::GetNumNotDropped(LONG* plNotDropped)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plNotDropped, Card().FramesDelivered());
}

// Succeeds with a count of zero and leaves the array itself unwritten, so callers must go by
// plNumCopied.
HRESULT VideoCaptureFilterBase::GetDroppedInfo(LONG, LONG* plArray, LONG* plNumCopied)
{
    if (!plArray || !plNumCopied)
        return E_POINTER;
    *plNumCopied = 0; // which frames were dropped is not recorded
    return S_OK;
}

HRESULT VideoCaptureFilterBase::GetAverageFrameSize(LONG* plAverageSize)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    return com::Out(plAverageSize, Card().AverageFrameSize());
}

// Returns null for a property that is not offered, which callers turn into E_PROP_ID_UNSUPPORTED.
// The table is static and constant, so the pointer stays valid and can be read without the lock.
const VideoCaptureFilterBase::Adjustment* VideoCaptureFilterBase::AdjustmentOf(LONG property)
{
    static const std::map<LONG, Adjustment> adjustments = {
        {VideoProcAmp_Brightness, {0, 10000, 1, 5000}}, {VideoProcAmp_Contrast, {0, 10000, 1, 5000}},
        {VideoProcAmp_Hue, {-5000, 5000, 1, 0}},        {VideoProcAmp_Saturation, {0, 10000, 1, 5000}},
        {VideoProcAmp_Sharpness, {0, 100, 1, 50}},
    };
    auto it = adjustments.find(property);
    return it == adjustments.end() ? nullptr : &it->second;
}

HRESULT VideoCaptureFilterBase::GetRange(LONG Property, LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                         LONG* pCapsFlags)
{
    if (!pMin || !pMax || !pSteppingDelta || !pDefault || !pCapsFlags)
        return E_POINTER;
    const Adjustment* a = AdjustmentOf(Property);
    if (!a)
        return E_PROP_ID_UNSUPPORTED;
    *pMin = a->Min;
    *pMax = a->Max;
    *pSteppingDelta = a->Step;
    *pDefault = a->Default;
    *pCapsFlags = VideoProcAmp_Flags_Manual;
    return S_OK;
}

// The limits are inclusive: brightness takes 0 and 10000 but not 10001. The flags argument is
// ignored, as manual control is the only kind reported. Nothing is stored unless the property, the
// value and Check all pass.
HRESULT VideoCaptureFilterBase::Set(LONG Property, LONG lValue, LONG)
{
    const Adjustment* a = AdjustmentOf(Property);
    if (!a)
        return E_PROP_ID_UNSUPPORTED;
    if (lValue < a->Min || lValue > a->Max)
        return E_INVALIDARG;
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    std::lock_guard lock(FAmpLock);
    FAmpValues[Property] = lValue;
    return S_OK;
}

HRESULT VideoCaptureFilterBase::Get(LONG Property, LONG* lValue, LONG* Flags)
{
    if (!lValue || !Flags)
        return E_POINTER;
    const Adjustment* a = AdjustmentOf(Property);
    if (!a)
        return E_PROP_ID_UNSUPPORTED;
    std::lock_guard lock(FAmpLock);
    auto it = FAmpValues.find(Property);
    *lValue = it == FAmpValues.end() ? a->Default : it->second;
    *Flags = VideoProcAmp_Flags_Manual;
    return S_OK;
}

// Gives the interval in 100 ns units: 333667 is about 29.97 pictures a second, 400000 is 25.
LONGLONG VideoCaptureFilterBase::FrameInterval() const
{
    const int lines = Card().PictureLines();
    const auto& formats = Card().Device().VideoFormats;
    // The line count decides when it is known. At 0 the first listed format is used instead, and
    // rfind with position 0 tests whether the name starts with NTSC. With no formats listed the
    // result is 400000.
    const bool ntsc = lines == 525 || (lines == 0 && !formats.empty() && formats.front().rfind("NTSC", 0) == 0);
    return ntsc ? 333667 : 400000;
}

HRESULT VideoCaptureFilterBase::GetCaps(IPin*, LONG* pCapsFlags)
{
    return com::Out(pCapsFlags, 0);
}

// Mode 0, meaning no flipping or triggering, is the only one accepted, in line with the empty
// capabilities of GetCaps.
HRESULT VideoCaptureFilterBase::SetMode(IPin*, LONG Mode)
{
    return Mode == 0 ? S_OK : E_INVALIDARG;
}

HRESULT VideoCaptureFilterBase::GetMode(IPin*, LONG* Mode)
{
    return com::Out(Mode, 0);
}

HRESULT VideoCaptureFilterBase::GetCurrentActualFrameRate(IPin*, LONGLONG* ActualFrameRate)
{
    return com::Out(ActualFrameRate, FrameInterval());
}

HRESULT VideoCaptureFilterBase::GetMaxAvailableFrameRate(IPin*, LONG, SIZE, LONGLONG* MaxAvailableFrameRate)
{
    return com::Out(MaxAvailableFrameRate, FrameInterval());
}

// The list has one entry, allocated with CoTaskMemAlloc; the caller owns it and must release it
// with CoTaskMemFree. When the allocation fails, FrameRates is null and ListSize is not written.
HRESULT VideoCaptureFilterBase::GetFrameRateList(IPin*, LONG, SIZE, LONG* ListSize, LONGLONG** FrameRates)
{
    if (!ListSize || !FrameRates)
        return E_POINTER;
    *FrameRates = static_cast<LONGLONG*>(CoTaskMemAlloc(sizeof(LONGLONG)));
    if (!*FrameRates)
        return E_OUTOFMEMORY;
    **FrameRates = FrameInterval();
    *ListSize = 1;
    return S_OK;
}
} // namespace dshow::devices
