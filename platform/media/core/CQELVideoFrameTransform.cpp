/*
 * Scales and converts uncompressed frames to a stored target format. SetVideoFormat must succeed
 * first; TransformFrame then views the input as planes, allocates an output frame, lets the scaler
 * write into it and carries over the time stamp and interlaced flag. Both methods share one lock
 * over the target format and the scaler.
 */
#include "media/core/CQELVideoFrameTransform.h"

#include "com/ObjectMap.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"

#include <cstdlib>

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELVideoFrameTransform, CQELVideoFrameTransform);

HRESULT CQELVideoFrameTransform::SetVideoFormat(IUnknown* format)
{
    ComPtr<IQELVideoFormat> video;
    if (!format || FAILED(format->QueryInterface(IID_PPV_ARGS(&video))))
        return E_NOINTERFACE;
    LONG width = 0, height = 0, aspectX = 0, aspectY = 0, space = 0;
    video->get_Width(&width);
    video->get_Height(&height);
    video->get_AspectRatioX(&aspectX);
    video->get_AspectRatioY(&aspectY);
    video->get_ColorSpace(&space);
    // Colour space 0 is the format of a compressed stream (the live preview's): the frames keep
    // the colour space they come in. Any other value must name a layout the scaler writes.
    if (width <= 0 || height == 0 || (space != 0 && media::PixelFormatOf(space) == AV_PIX_FMT_NONE))
        return E_INVALIDARG;
    // Taken after the checks, so a refused format leaves the previous one in force.
    std::lock_guard lock(FLock);
    FWidth = width;
    FHeight = height;
    FAspectX = aspectX;
    FAspectY = aspectY;
    FColorSpace = space;
    return S_OK;
}

HRESULT CQELVideoFrameTransform::TransformFrame(IUnknown* source, IUnknown** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    ComPtr<IQELUncompressedVideoFrame> input;
    if (!source || FAILED(source->QueryInterface(IID_PPV_ARGS(&input))))
        return E_NOINTERFACE;
    // Held through the conversion, because the scaler's cached context serves one call at a time.
    std::lock_guard lock(FLock);
    // A width of 0 means that no format was accepted yet.
    if (FWidth <= 0)
        return E_UNEXPECTED;
    media::PictureRef picture;
    if (!media::FramePicture(input, picture))
        return E_INVALIDARG;
    LONG space = FColorSpace;
    if (space == 0)
        input->get_ColorSpace(&space);
    auto output = media::NewVideoFrame(FWidth, std::labs(FHeight), space, FAspectX, FAspectY);
    if (!output)
        return E_OUTOFMEMORY;
    // Viewing the new frame the same way gives its strides and row direction, so a bottom-up RGB
    // target is written from its last row.
    media::PictureRef target;
    if (!media::FramePicture(output, target))
        return E_FAIL;
    // PictureRef has read-only pointers; these planes belong to the new output frame, so writing
    // to them is allowed.
    BYTE* data[4] = {const_cast<BYTE*>(target.Data[0]), const_cast<BYTE*>(target.Data[1]),
                     const_cast<BYTE*>(target.Data[2]), nullptr};
    if (!FScaler.Convert(picture, data, target.Stride, target.Width, target.Height, target.Format))
        return E_FAIL;
    double stamp = 0.0;
    input->get_TimeStamp(&stamp);
    output->set_TimeStamp(stamp);
    VARIANT_BOOL interlaced = VARIANT_FALSE;
    input->get_Interlaced(&interlaced);
    output->set_Interlaced(interlaced);
    *result = output.Detach();
    return S_OK;
}
