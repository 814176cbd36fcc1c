/*
 * Declares three separate COM interfaces for a capture filter, with the constants their LONG
 * arguments take. The first two act on the object that exposes them, while IAMVideoControl takes
 * the pin in each call. Flags are bits that can be combined; picture properties are plain ids.
 */
#pragma once
// Controls of a video capture filter: frame statistics (IAMDroppedFrames), picture adjustment
// (IAMVideoProcAmp) and picture flipping and frame rates (IAMVideoControl).

#include "dshow/graph/FilterInterfaces.h"

struct IAMDroppedFrames : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetNumDropped(LONG* plDropped) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumNotDropped(LONG* plNotDropped) = 0;
    // The caller provides plArray with room for lSize entries and learns from plNumCopied how many
    // were filled.
    virtual HRESULT STDMETHODCALLTYPE GetDroppedInfo(LONG lSize, LONG* plArray, LONG* plNumCopied) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAverageFrameSize(LONG* plAverageSize) = 0;
};
QEL_DECLARE_IID(IAMDroppedFrames, "{C6E13344-30AC-11D0-A18C-00A0C9118956}");

// Consecutive ids, not bits: each call to IAMVideoProcAmp names one property.
enum VideoProcAmpProperty : LONG
{
    VideoProcAmp_Brightness = 0,
    VideoProcAmp_Contrast = 1,
    VideoProcAmp_Hue = 2,
    VideoProcAmp_Saturation = 3,
    VideoProcAmp_Sharpness = 4,
    VideoProcAmp_Gamma = 5,
    VideoProcAmp_ColorEnable = 6,
    VideoProcAmp_WhiteBalance = 7,
    VideoProcAmp_BacklightCompensation = 8,
    VideoProcAmp_Gain = 9,
};

// As capabilities from GetRange both bits may be set (0x3); with a value, the flag tells whether
// the device or the caller controls the property.
enum VideoProcAmpFlags : LONG
{
    VideoProcAmp_Flags_Auto = 0x0001,
    VideoProcAmp_Flags_Manual = 0x0002,
};

struct IAMVideoProcAmp : IUnknown
{
    // Ask this before Set: limits, step and default are the device's own and differ between
    // properties.
    virtual HRESULT STDMETHODCALLTYPE GetRange(LONG Property, LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                               LONG* pDefault, LONG* pCapsFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Set(LONG Property, LONG lValue, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Get(LONG Property, LONG* lValue, LONG* Flags) = 0;
};
QEL_DECLARE_IID(IAMVideoProcAmp, "{C6E13360-30AC-11D0-A18C-00A0C9118956}");

// Combined with |, so 0x3 flips the picture both ways.
enum VideoControlFlags : LONG
{
    VideoControlFlag_FlipHorizontal = 0x0001,
    VideoControlFlag_FlipVertical = 0x0002,
    VideoControlFlag_ExternalTriggerEnable = 0x0004,
    VideoControlFlag_Trigger = 0x0008,
};

struct IAMVideoControl : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetCaps(IPin* pPin, LONG* pCapsFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMode(IPin* pPin, LONG Mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMode(IPin* pPin, LONG* Mode) = 0;
    // The rate is expressed as a frame interval in 100 ns units: 400000 stands for 25 frames per
    // second, and a smaller number is a faster rate.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentActualFrameRate(IPin* pPin, LONGLONG* ActualFrameRate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxAvailableFrameRate(IPin* pPin, LONG iIndex, SIZE Dimensions,
                                                               LONGLONG* MaxAvailableFrameRate) = 0;
    // The frame intervals (100 ns) in a CoTaskMemAlloc array the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetFrameRateList(IPin* pPin, LONG iIndex, SIZE Dimensions, LONG* ListSize,
                                                       LONGLONG** FrameRates) = 0;
};
QEL_DECLARE_IID(IAMVideoControl, "{6A2E0670-28E4-11D0-A18C-00A0C9118956}");
