/*
 * Keeps the numbers that describe a video stream behind a COM interface. Each numeric property is
 * one field, read through Get and written through Set, with no range check, no lock and no link
 * between fields: changing the width, for instance, leaves the aspect ratio as it was.
 */
#pragma once
// The settings of a video stream. Every value starts at 0.

#include "com/ComObject.h"
#include "media/QELDurnak3.h"

#include <string>

class CQELVideoFormat : public ComObjectRoot, public IQELVideoFormat
{
public:
    using Interfaces = InterfaceList<IQELVideoFormat>;

    HRESULT STDMETHODCALLTYPE SetDefaultProperties() override;
    HRESULT STDMETHODCALLTYPE get_Width(LONG* value) override { return Get(value, FWidth); }
    HRESULT STDMETHODCALLTYPE set_Width(LONG value) override { return Set(FWidth, value); }
    HRESULT STDMETHODCALLTYPE get_Height(LONG* value) override { return Get(value, FHeight); }
    HRESULT STDMETHODCALLTYPE set_Height(LONG value) override { return Set(FHeight, value); }
    // The ratio is two separate numbers, such as 16 and 9, set by two calls. Between those calls a
    // reader sees a mixed pair, and until Y is set it is 0, so check it before dividing.
    HRESULT STDMETHODCALLTYPE get_AspectRatioX(LONG* value) override { return Get(value, FAspectX); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioX(LONG value) override { return Set(FAspectX, value); }
    HRESULT STDMETHODCALLTYPE get_AspectRatioY(LONG* value) override { return Get(value, FAspectY); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioY(LONG value) override { return Set(FAspectY, value); }
    HRESULT STDMETHODCALLTYPE get_FrameRate(double* value) override { return Get(value, FFrameRate); }
    HRESULT STDMETHODCALLTYPE set_FrameRate(double value) override { return Set(FFrameRate, value); }
    HRESULT STDMETHODCALLTYPE get_ColorSpace(LONG* value) override { return Get(value, FColorSpace); }
    HRESULT STDMETHODCALLTYPE set_ColorSpace(LONG value) override { return Set(FColorSpace, value); }
    HRESULT STDMETHODCALLTYPE get_InternalCodecType(LONG* value) override { return Get(value, FCodecType); }
    HRESULT STDMETHODCALLTYPE set_InternalCodecType(LONG value) override { return Set(FCodecType, value); }
    HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) override { return Get(value, FBitrate); }
    HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) override { return Set(FBitrate, value); }
    // The code travels as a signed LONG, so treat it as a bit pattern: one with its top bit set
    // reads as negative.
    HRESULT STDMETHODCALLTYPE get_fccHandler(LONG* value) override { return Get(value, FFourCC); }
    HRESULT STDMETHODCALLTYPE set_fccHandler(LONG value) override { return Set(FFourCC, value); }
    // By COM convention the caller frees the returned BSTR with SysFreeString.
    HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) override;

    // The display name of a codec: by FourCC first, then by internal codec type.
    static std::string CodecNameOf(LONG fourcc, LONG codecType);

private:
    // Serves both the LONG fields and the double frame rate. A null out pointer gives E_POINTER
    // and nothing is written.
    template <class T, class V>
    static HRESULT Get(T* out, const V& value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    // T is deduced from both arguments, so a field and its new value must have the same type; a
    // mismatch fails to compile instead of converting silently.
    template <class T>
    static HRESULT Set(T& field, T value)
    {
        field = value;
        return S_OK;
    }

    // Zero also stands for a value nobody has set; the getters cannot tell the two apart.
    LONG FWidth = 0;
    LONG FHeight = 0;
    LONG FAspectX = 0;
    LONG FAspectY = 0;
    double FFrameRate = 0.0;
    LONG FColorSpace = 0;
    LONG FCodecType = 0;
    LONG FBitrate = 0;
    LONG FFourCC = 0;
};
