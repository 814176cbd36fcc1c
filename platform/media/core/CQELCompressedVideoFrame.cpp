/*
 * Stores the codec's FourCC and the frame type as given, with no check against the bytes.
 */
#include "media/core/CQELCompressedVideoFrame.h"

#include "com/ObjectMap.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELCompressedVideoFrame, CQELCompressedVideoFrame);

HRESULT CQELCompressedVideoFrame::set_fccHandler(LONG fourcc)
{
    FFourCC = fourcc;
    return S_OK;
}

HRESULT CQELCompressedVideoFrame::set_FrameType(LONG type)
{
    FFrameType = type;
    return S_OK;
}
