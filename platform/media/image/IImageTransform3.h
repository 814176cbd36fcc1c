#pragma once
// The image-transform component's interface: a picture is handed over first, then transformed
// with two parameters into a new frame.

#include "com/Unknown.h"

struct IImageTransform3 : IUnknown
{
    // Takes the source frame; may hand back an object of its own in *result (the caller
    // releases it).
    virtual HRESULT STDMETHODCALLTYPE SetSourceFrame(IUnknown* source, IUnknown** result) = 0;
    // Transforms the picture taken by SetSourceFrame with the two parameters and leaves the new
    // frame in *frame (one reference for the caller).
    virtual HRESULT STDMETHODCALLTYPE TransformImage(LONG parameter1, LONG parameter2, IUnknown** frame, LONG reserved,
                                                     LONG flags) = 0;
};
QEL_DECLARE_IID(IImageTransform3, "{5B7E1C3A-8D42-4F6B-9E21-C4A7D0B3F915}");
