/*
 * Offers two fixed presets by index, each call filling a new format object. The index check and
 * the reported count of 2 have to change together.
 */
#include "media/videofile/CMPEGFile3.h"

#include "com/ObjectMap.h"
#include "com/Property.h"
#include "media/core/CQELVideoFormat.h"
#include "media/core/QELOstrel3.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CMPEGFile3, CMPEGFile3);

HRESULT CMPEGFile3::GetAvailableVideoFormat(LONG index, IUnknown** format)
{
    if (!format)
        return E_POINTER;
    *format = nullptr;
    if (index < 0 || index > 1)
        return E_INVALIDARG;
    ComObject<CQELVideoFormat>* video = nullptr;
    const HRESULT hr = ComObject<CQELVideoFormat>::CreateInstance(&video);
    if (FAILED(hr))
        return hr;
    // Index 0 is MPEG-1 at 352x288 and 1.15 Mbit/s, index 1 MPEG-2 at 720x576 and 6 Mbit/s. Both
    // are shown at 4:3, so the 720x576 picture does not have square pixels.
    const bool mpeg2 = index == 1;
    video->set_Width(mpeg2 ? 720 : 352);
    video->set_Height(mpeg2 ? 576 : 288);
    video->set_AspectRatioX(4);
    video->set_AspectRatioY(3);
    video->set_FrameRate(25.0);
    video->set_ColorSpace(QEL_CS_I420);
    video->set_InternalCodecType(mpeg2 ? QEL_CODEC_MPEG2 : 0);
    video->set_fccHandler(mpeg2 ? QelFourCC("MPG2") : QelFourCC("MPG1"));
    video->set_Bitrate(mpeg2 ? 6000000 : 1150000);
    return video->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(format));
}

HRESULT CMPEGFile3::get_AvailableVideoFormatCount(LONG* count)
{
    return com::Out(count, 2);
}
