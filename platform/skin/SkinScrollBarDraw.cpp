/*
 * Paints a scroll bar in layers: the bar first, then the two arrow buttons, then the thumb on top.
 * Each button and the thumb first choose a source rectangle by state; the thumb is then cut into
 * three pieces along the bar's direction.
 */
#include "skin/SkinScrollBarDraw.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinDraw.h"

#include <algorithm>

namespace skin_ctl
{
void PaintSkinScrollBar(TCanvas* Canvas, const TspDataSkinScrollBarControl& Record, const TspSkinPicture& Picture,
                        const TScrollBarParts& Parts)
{
    using skin_draw::IsEmptyRect;
    DrawControlImageFrom(Canvas, Record, Picture, Record.SkinRect, Parts.Bar);
    // Pressed wins over hot. A state whose rectangle is empty in the record falls through to the
    // next, ending at the normal picture.
    auto Look = [](const RECT& Normal, const RECT& Active, const RECT& Down, bool Pressed, bool Hot) -> const RECT& {
        if (Pressed && !IsEmptyRect(Down))
            return Down;
        return Hot && !IsEmptyRect(Active) ? Active : Normal;
    };
    DrawPart(Canvas, Picture,
             Look(Record.UpButtonRect, Record.ActiveUpButtonRect, Record.DownUpButtonRect, Parts.PressedButton < 0,
                  Parts.ActiveButton < 0),
             Parts.First);
    DrawPart(Canvas, Picture,
             Look(Record.DownButtonRect, Record.ActiveDownButtonRect, Record.DownDownButtonRect,
                  Parts.PressedButton > 0, Parts.ActiveButton > 0),
             Parts.Last);

    const TRect& Thumb = Parts.Thumb;
    const RECT& Src = Look(Record.ThumbRect, Record.ActiveThumbRect, Record.DownThumbRect, Parts.ThumbPressed,
                           Parts.ThumbActive);
    if (IsEmptyRect(Src) || Thumb.Width() <= 0 || Thumb.Height() <= 0)
        return;
    const bool H = Parts.Horizontal;
    const int SrcLen = H ? skin_draw::RectWidth(Src) : skin_draw::RectHeight(Src);
    const int DstLen = H ? Thumb.Width() : Thumb.Height();
    int O1 = std::max(0, Record.ThumbOffset1), O2 = std::max(0, Record.ThumbOffset2);
    // Ends that leave no middle in the picture or in the thumb are given up, and the middle call
    // below then fits the whole picture to the whole thumb.
    if (O1 + O2 >= SrcLen || O1 + O2 >= DstLen)
        O1 = O2 = 0;
    auto SrcPart = [&](int From, int To) {
        return H ? RECT{Src.left + From, Src.top, Src.left + To, Src.bottom}
                 : RECT{Src.left, Src.top + From, Src.right, Src.top + To};
    };
    auto DstPart = [&](int From, int To) {
        return H ? TRect(Thumb.left + From, Thumb.top, Thumb.left + To, Thumb.bottom)
                 : TRect(Thumb.left, Thumb.top + From, Thumb.right, Thumb.top + To);
    };
    // With a picture 20 long, offsets 4 and 4 and a thumb 50 long, 0..4 goes to 0..4, 4..16 to
    // 4..46 and 16..20 to 46..50.
    DrawPart(Canvas, Picture, SrcPart(0, O1), DstPart(0, O1));
    DrawPart(Canvas, Picture, SrcPart(O1, SrcLen - O2), DstPart(O1, DstLen - O2));
    DrawPart(Canvas, Picture, SrcPart(SrcLen - O2, SrcLen), DstPart(DstLen - O2, DstLen));
}
} // namespace skin_ctl
