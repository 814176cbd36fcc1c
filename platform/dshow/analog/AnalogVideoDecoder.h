#pragma once
// Analog video standards and the decoder of an analog capture filter (IAMAnalogVideoDecoder).

#include "com/Unknown.h"

enum AnalogVideoStandard : LONG
{
    AnalogVideo_None = 0x00000000,
    AnalogVideo_NTSC_M = 0x00000001,
    AnalogVideo_NTSC_M_J = 0x00000002,
    AnalogVideo_NTSC_433 = 0x00000004,
    AnalogVideo_PAL_B = 0x00000010,
    AnalogVideo_PAL_D = 0x00000020,
    AnalogVideo_PAL_G = 0x00000040,
    AnalogVideo_PAL_H = 0x00000080,
    AnalogVideo_PAL_I = 0x00000100,
    AnalogVideo_PAL_M = 0x00000200,
    AnalogVideo_PAL_N = 0x00000400,
    AnalogVideo_PAL_60 = 0x00000800,
    AnalogVideo_SECAM_B = 0x00001000,
    AnalogVideo_SECAM_D = 0x00002000,
    AnalogVideo_SECAM_G = 0x00004000,
    AnalogVideo_SECAM_H = 0x00008000,
    AnalogVideo_SECAM_K = 0x00010000,
    AnalogVideo_SECAM_K1 = 0x00020000,
    AnalogVideo_SECAM_L = 0x00040000,
    AnalogVideo_SECAM_L1 = 0x00080000,
    AnalogVideo_PAL_N_COMBO = 0x00100000,
};

// The standards of 525 lines (the others have 625).
constexpr LONG AnalogVideoMask_525Lines = AnalogVideo_NTSC_M | AnalogVideo_NTSC_M_J | AnalogVideo_NTSC_433 |
                                          AnalogVideo_PAL_M | AnalogVideo_PAL_60;

struct IAMAnalogVideoDecoder : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_AvailableTVFormats(LONG* lAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TVFormat(LONG lAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TVFormat(LONG* plAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HorizontalLocked(LONG* plLocked) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_VCRHorizontalLocking(LONG lVCRHorizontalLocking) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VCRHorizontalLocking(LONG* plVCRHorizontalLocking) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumberOfLines(LONG* plNumberOfLines) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OutputEnable(LONG lOutputEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OutputEnable(LONG* plOutputEnable) = 0;
};
QEL_DECLARE_IID(IAMAnalogVideoDecoder, "{C6E13350-30AC-11D0-A18C-00A0C9118956}");
