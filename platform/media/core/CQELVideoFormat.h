/*
 * Holds the parameters of a video stream behind a COM interface, each in a property of its own
 * that its getter and setter use. Setting one value does not adjust the others, so size, aspect
 * ratio, bitrate and codec agree only as far as the caller makes them. CQELVideoFrameTransform
 * reads size, aspect and colour space from such an object when it is given a format.
 */
#pragma once
// The settings of a video stream. Every value starts at 0.

#include "com/ComObject.h"
#include "com/Property.h"
#include "media/core/QELDurnak3.h"

#include <string>

class CQELVideoFormat : public ComObjectRoot, public IQELVideoFormat
{
public:
    using Interfaces = InterfaceList<IQELVideoFormat>;

    // Overwrites every field, including those set before: 720 by 576 at 4:3, 25 frames a second,
    // YUY2, uncompressed.
    HRESULT STDMETHODCALLTYPE SetDefaultProperties() override;
    HRESULT STDMETHODCALLTYPE get_Width(LONG* value) override { return FWidth.Get(value); }
    HRESULT STDMETHODCALLTYPE set_Width(LONG value) override { return FWidth.Put(value); }
    HRESULT STDMETHODCALLTYPE get_Height(LONG* value) override { return FHeight.Get(value); }
    HRESULT STDMETHODCALLTYPE set_Height(LONG value) override { return FHeight.Put(value); }
    HRESULT STDMETHODCALLTYPE get_AspectRatioX(LONG* value) override { return FAspectX.Get(value); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioX(LONG value) override { return FAspectX.Put(value); }
    HRESULT STDMETHODCALLTYPE get_AspectRatioY(LONG* value) override { return FAspectY.Get(value); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioY(LONG value) override { return FAspectY.Put(value); }
    HRESULT STDMETHODCALLTYPE get_FrameRate(double* value) override { return FFrameRate.Get(value); }
    HRESULT STDMETHODCALLTYPE set_FrameRate(double value) override { return FFrameRate.Put(value); }
    HRESULT STDMETHODCALLTYPE get_ColorSpace(LONG* value) override { return FColorSpace.Get(value); }
    HRESULT STDMETHODCALLTYPE set_ColorSpace(LONG value) override { return FColorSpace.Put(value); }
    HRESULT STDMETHODCALLTYPE get_InternalCodecType(LONG* value) override { return FCodecType.Get(value); }
    HRESULT STDMETHODCALLTYPE set_InternalCodecType(LONG value) override { return FCodecType.Put(value); }
    HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) override { return FBitrate.Get(value); }
    HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) override { return FBitrate.Put(value); }
    HRESULT STDMETHODCALLTYPE get_fccHandler(LONG* value) override { return FFourCC.Get(value); }
    HRESULT STDMETHODCALLTYPE set_fccHandler(LONG value) override { return FFourCC.Put(value); }
    // Worked out from the FourCC and codec type at each call, not stored.
    HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) override;

    // The display name of a codec: by FourCC first, then by internal codec type.
    static std::string CodecNameOf(LONG fourcc, LONG codecType);

private:
    com::Property<LONG> FWidth;
    // The frame transform accepts a negative height and uses its absolute value, but refuses 0.
    com::Property<LONG> FHeight;
    com::Property<LONG> FAspectX;
    com::Property<LONG> FAspectY;
    com::Property<double> FFrameRate;
    // At 0, the frame transform keeps the colour space of each incoming frame.
    com::Property<LONG> FColorSpace;
    // Decides the codec name only when FFourCC is not a listed code.
    com::Property<LONG> FCodecType;
    com::Property<LONG> FBitrate;
    com::Property<LONG> FFourCC;
};
