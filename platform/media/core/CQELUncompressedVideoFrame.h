/*
 * Describes an uncompressed picture whose pixels lie in the buffer inherited from MediaDataImpl.
 * The size and colour space setters only record values; strides and plane pointers follow from
 * them through SetDefaultStrides and AllocateBuffer, in that order. A caller may override both
 * afterwards with set_Stride and set_Plane, the latter only with null or an address inside the
 * buffer.
 */
#pragma once
// One uncompressed picture: size, aspect, colour space and up to three planes inside the buffer.

#include "media/core/MediaDataImpl.h"

#include <array>

class CQELUncompressedVideoFrame : public media::MediaDataImpl<IQELUncompressedVideoFrame>
{
public:
    using Interfaces =
        InterfaceList<IQELUncompressedVideoFrame, InterfaceVia<IQELMediaData, IQELUncompressedVideoFrame>>;

    HRESULT STDMETHODCALLTYPE get_Width(LONG* value) override { return com::Out(value, FWidth); }
    HRESULT STDMETHODCALLTYPE set_Width(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_Height(LONG* value) override { return com::Out(value, FHeight); }
    HRESULT STDMETHODCALLTYPE set_Height(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_AspectRatioX(LONG* value) override { return com::Out(value, FAspectX); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioX(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_AspectRatioY(LONG* value) override { return com::Out(value, FAspectY); }
    HRESULT STDMETHODCALLTYPE set_AspectRatioY(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_ColorSpace(LONG* value) override { return com::Out(value, FColorSpace); }
    HRESULT STDMETHODCALLTYPE set_ColorSpace(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_Interlaced(VARIANT_BOOL* value) override { return com::Out(value, FInterlaced); }
    HRESULT STDMETHODCALLTYPE set_Interlaced(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_Stride(LONG plane, LONG* stride) override;
    HRESULT STDMETHODCALLTYPE set_Stride(LONG plane, LONG stride) override;
    HRESULT STDMETHODCALLTYPE get_Plane(LONG plane, BYTE** data) override;
    HRESULT STDMETHODCALLTYPE set_Plane(LONG plane, BYTE* data) override;
    // Returns E_FAIL when the width is not above 0 or the colour space is unknown, leaving the
    // strides as they were.
    HRESULT STDMETHODCALLTYPE SetDefaultStrides() override;

    // Number of planes of a colour space (bit 31 ignored); 0 for one this library cannot size.
    static int PlaneCount(LONG colorSpace);

protected:
    // The size that AllocateBuffer uses when it is passed a negative one; needs the strides first.
    LONG FormatBufferSize() const override;
    // Runs after each successful allocation and replaces planes set by hand.
    void OnBufferAllocated() override;

private:
    // Height of a plane in rows.
    LONG PlaneRows(int plane) const;

    LONG FWidth = 0;
    // May be negative; size computations use its absolute value.
    LONG FHeight = 0;
    LONG FAspectX = 0;
    LONG FAspectY = 0;
    LONG FColorSpace = 0;
    VARIANT_BOOL FInterlaced = VARIANT_FALSE;
    std::array<LONG, 3> FStrides{};
    // AllocateBuffer leaves planar layouts in Y, U, V order here, whatever their order in memory.
    std::array<BYTE*, 3> FPlanes{};
};
