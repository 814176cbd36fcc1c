#pragma once
// The texts of the video-effect preview scripts: the paint settings, the timeline element every
// effect carries, and the effect elements by effect id.

#include "vcl/GraphicsTypes.h"

#include <string>

namespace VideoEffectScripts
{
// The element's name of an effect id ("Corlith-EffectBlur"), or empty for an id without one.
std::string ElementName(long EffectID);
// The opening tag of an effect id; "Credits" (514) takes its type from Param (6101 when
// negative); "Image" (515) is made by ImageTag; empty for an id without an element.
std::string OpeningTag(long EffectID, long Param);
// The opening tag of "Image" drawing a picture of PictureWidth x PictureHeight centred in a frame
// of FrameWidth x FrameHeight, in pixels.
std::string ImageTag(int FrameWidth, int FrameHeight, int PictureWidth, int PictureHeight);
// The pen, brush and font elements in the colour C (a signed decimal number).
std::string PaintSettings(TColor Color);
// The timeline element inside every effect element.
const std::string& TimelineElement();
} // namespace VideoEffectScripts
