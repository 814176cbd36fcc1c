#pragma once
// Converts uncompressed frames to the size and colour space of the format it was given; a format
// without a colour space (that of a compressed stream) keeps each frame's own.

#include "com/ComObject.h"
#include "media/core/FrameScaler.h"
#include "media/core/QELOstrel3.h"

#include <mutex>

class CQELVideoFrameTransform : public ComObjectRoot, public IQELVideoFrameTransform
{
public:
    using Interfaces = InterfaceList<IQELVideoFrameTransform>;

    HRESULT STDMETHODCALLTYPE SetVideoFormat(IUnknown* format) override;
    HRESULT STDMETHODCALLTYPE TransformFrame(IUnknown* source, IUnknown** result) override;

private:
    std::mutex FLock; // guarded by FLock: every field below
    LONG FWidth = 0;
    LONG FHeight = 0;
    LONG FAspectX = 0;
    LONG FAspectY = 0;
    LONG FColorSpace = 0;
    media::FrameScaler FScaler;
};
