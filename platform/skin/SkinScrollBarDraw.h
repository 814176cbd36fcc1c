#pragma once
// Drawing a scroll bar from a scroll-bar record, for the skinned scroll bar and for the scroll
// bars a skinned list view draws itself: the bar from "skinrect", the arrow buttons from their
// pictures (pressed pictures while held, active ones under the mouse) and the thumb from its picture with its two ends (the
// record's thumb offsets) kept and the middle stretched.

#include "skin/TspDataSkinScrollBarControl.h"
#include "skin/TspSkinPicture.h"
#include "vcl/Types.h"

class TCanvas;

namespace skin_ctl
{
struct TScrollBarParts
{
    bool Horizontal = true;
    TRect Bar;
    TRect First;           // the left or upper arrow button
    TRect Last;            // the right or lower arrow button
    TRect Thumb;           // empty: no thumb
    int PressedButton = 0; // -1 the first, 1 the last, 0 none
    bool ThumbPressed = false;
    // The part under the mouse, shown in its active picture unless it is held.
    int ActiveButton = 0; // -1 the first, 1 the last, 0 none
    bool ThumbActive = false;
};

void PaintSkinScrollBar(TCanvas* Canvas, const TspDataSkinScrollBarControl& Record, const TspSkinPicture& Picture,
                        const TScrollBarParts& Parts);
} // namespace skin_ctl
