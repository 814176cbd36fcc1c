#pragma once
// Frames of the media core to and from the image-transform object's pictures.

#include "media/image/CorlithsPicture.h"

namespace corliths
{
// The frame's pixels as a top-down BGRA picture, alpha 255 unless kept; false when it is no
// readable uncompressed frame.
bool ReadFrame(IUnknown* Frame, Picture& Out, bool KeepAlpha = false);
// A new top-down BGRA frame holding the picture (one reference for the caller), or null.
IUnknown* NewFrame(const Picture& In);
} // namespace corliths
