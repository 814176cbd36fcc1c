#pragma once
// One compressed picture of an elementary video stream (MPEG-2, DV ...), tagged with its codec.

#include "media/core/MediaDataImpl.h"

class CQELCompressedVideoFrame : public media::MediaDataImpl<IQELCompressedVideoFrame>
{
public:
    using Interfaces = InterfaceList<IQELCompressedVideoFrame, InterfaceVia<IQELMediaData, IQELCompressedVideoFrame>>;

    HRESULT STDMETHODCALLTYPE get_fccHandler(LONG* fourcc) override { return com::Out(fourcc, FFourCC); }
    HRESULT STDMETHODCALLTYPE set_fccHandler(LONG fourcc) override;
    HRESULT STDMETHODCALLTYPE get_FrameType(LONG* type) override { return com::Out(type, FFrameType); }
    HRESULT STDMETHODCALLTYPE set_FrameType(LONG type) override;

private:
    LONG FFourCC = 0;
    LONG FFrameType = 0;
};
