#pragma once
// What a card's capture filter and a camera have in common: frame statistics of the card's stream
// (IAMDroppedFrames), picture adjustments (IAMVideoProcAmp, kept but not applied to the picture)
// and the frame rate report (IAMVideoControl; no flipping or triggering).

#include "dshow/analog/CaptureControls.h"
#include "dshow/devices/DeviceFilter.h"

#include <map>
#include <mutex>

namespace dshow::devices
{
class VideoCaptureFilterBase : public DeviceFilter,
                               public IAMDroppedFrames,
                               public IAMVideoProcAmp,
                               public IAMVideoControl
{
public:
    VideoCaptureFilterBase(std::shared_ptr<AnalogCard> card, std::vector<CLSID> pages);

    // IAMDroppedFrames
    HRESULT STDMETHODCALLTYPE GetNumDropped(LONG* plDropped) override;
    HRESULT STDMETHODCALLTYPE GetNumNotDropped(LONG* plNotDropped) override;
    HRESULT STDMETHODCALLTYPE GetDroppedInfo(LONG lSize, LONG* plArray, LONG* plNumCopied) override;
    HRESULT STDMETHODCALLTYPE GetAverageFrameSize(LONG* plAverageSize) override;

    // IAMVideoProcAmp
    HRESULT STDMETHODCALLTYPE GetRange(LONG Property, LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                       LONG* pCapsFlags) override;
    HRESULT STDMETHODCALLTYPE Set(LONG Property, LONG lValue, LONG Flags) override;
    HRESULT STDMETHODCALLTYPE Get(LONG Property, LONG* lValue, LONG* Flags) override;

    // IAMVideoControl
    HRESULT STDMETHODCALLTYPE GetCaps(IPin* pPin, LONG* pCapsFlags) override;
    HRESULT STDMETHODCALLTYPE SetMode(IPin* pPin, LONG Mode) override;
    HRESULT STDMETHODCALLTYPE GetMode(IPin* pPin, LONG* Mode) override;
    HRESULT STDMETHODCALLTYPE GetCurrentActualFrameRate(IPin* pPin, LONGLONG* ActualFrameRate) override;
    HRESULT STDMETHODCALLTYPE GetMaxAvailableFrameRate(IPin* pPin, LONG iIndex, SIZE Dimensions,
                                                       LONGLONG* MaxAvailableFrameRate) override;
    HRESULT STDMETHODCALLTYPE GetFrameRateList(IPin* pPin, LONG iIndex, SIZE Dimensions, LONG* ListSize,
                                               LONGLONG** FrameRates) override;

protected:
    // The card's frame interval (100 ns).
    LONGLONG FrameInterval() const;

private:
    struct Adjustment
    {
        LONG Min, Max, Step, Default;
    };
    static const Adjustment* AdjustmentOf(LONG property);

    std::mutex FAmpLock; // guarded by FAmpLock: FAmpValues
    std::map<LONG, LONG> FAmpValues;
};
} // namespace dshow::devices
