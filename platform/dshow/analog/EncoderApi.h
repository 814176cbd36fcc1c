#pragma once
// The settings interface of a hardware encoder filter: parameters by id, values as VARIANTs.
// Only the video bit rate exists here (ENCAPIPARAM_BITRATE, VT_UI4, bit/s).

#include "com/Guid.h"
#include "com/Unknown.h"
#include "com/Variant.h"

inline constexpr GUID ENCAPIPARAM_BITRATE = com::MakeGuid("{17A0A699-1FB0-453F-992B-EE7041EE8894}");

struct IEncoderAPI : public IUnknown
{
    // S_OK for a parameter the encoder has, S_FALSE otherwise.
    virtual HRESULT STDMETHODCALLTYPE IsSupported(const GUID* Api) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParameterRange(const GUID* Api, VARIANT* ValueMin, VARIANT* ValueMax,
                                                        VARIANT* SteppingDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(const GUID* Api, VARIANT* Value) = 0;
    // E_INVALIDARG for a value outside the range or off the step; E_NOTIMPL for another parameter.
    virtual HRESULT STDMETHODCALLTYPE SetValue(const GUID* Api, VARIANT* Value) = 0;
};
QEL_DECLARE_IID(IEncoderAPI, "{120DECB4-9AE5-4FD0-A9F4-7DA2A0D1D029}");
