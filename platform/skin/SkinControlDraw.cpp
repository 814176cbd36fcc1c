/*
 * Draws the picture of a skin record onto a canvas, in one piece or as nine parts. Both ways first
 * build an off-screen picture of exactly the destination's size, then blend it over the canvas.
 * The record's corner points decide between them.
 */
#include "skin/SkinControlDraw.h"

#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"
#include "vcl/TCanvas.h"

namespace skin_ctl
{
const TspSkinPicture* RecordPicture(const TspSkinData* SkinData, int PictureIndex)
{
    if (!SkinData || SkinData->Empty())
        return nullptr;
    const TspSkinPicture* Picture = SkinData->Picture(PictureIndex);
    return Picture && !Picture->Empty() ? Picture : nullptr;
}

void DrawPart(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& SrcRect, const TRect& Dest, bool Stretch)
{
    if (skin_draw::IsEmptyRect(SrcRect) || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    TspSkinPicture Part(Dest.Width(), Dest.Height());
    FitSkinPicturePart(Part, RECT{0, 0, Dest.Width(), Dest.Height()}, Picture, SrcRect, Stretch, Stretch);
    skin_draw::DrawPicture(Canvas, Dest, Part);
}

void DrawControlImageFrom(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                          const RECT& SkinRect, const TRect& Dest)
{
    if (skin_draw::IsEmptyRect(SkinRect) || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    if (!HasCornerPoints(Record))
    {
        DrawPart(Canvas, Picture, SkinRect, Dest, true);
        return;
    }
    // The corner points count from the top left of the skin rectangle, so a scratch record with
    // the other rectangle reuses the same layout and leaves the caller's record unchanged.
    TspDataSkinCustomControl State(Record.IDName);
    skin_draw::CopyNinePartGeometry(State, Record);
    State.SkinRect = SkinRect;
    TspSkinPicture Image;
    CreateSkinControlImage(State, Picture, Dest.Width(), Dest.Height(), Image);
    skin_draw::DrawPicture(Canvas, Dest, Image);
}
} // namespace skin_ctl
