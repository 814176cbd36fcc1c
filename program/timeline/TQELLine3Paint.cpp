// Drawing of a line: plain (button-face head and time area with flat frames) or from its skin
// record (the shaded regions outside the ruler's cursor limits, the time area, the head; cached),
// then the caption and the clips, in spInsertIn mode a second time through their Transparency with
// the current clip of a selected line last.

#include "timeline/TQELLine3.h"

#include "controls/Drawfunction3.h"
#include "controls/TQELLineSkinData.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinData.h"
#include "timeline/TimelineSkinDraw.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <algorithm>

using timeline_draw::HasArea;
using timeline_draw::StretchSkin;

namespace
{
// Looks at the horizontal extent alone, so the empty rectangle Pick returns when no state matches
// fails here and that side region is left unpainted.
bool HasWidth(const RECT& R)
{
    return R.right > R.left;
}
} // namespace

void TQELLine3::DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics)
{
    if (!DrawAccepted || !Bitmap)
        return;
    const int W = Bitmap->Width(), H = Bitmap->Height();
    // OffsetX shortens the head inside the bitmap: a head width of 81 with an offset of 5 ends at
    // 76, and the time area starts there.
    const int HeadW = HeadWidthOf() - OffsetX;
    TCanvas* Canvas = Bitmap->Canvas();
    const TQELLineSkinData* Record = SkinRecordAs<TQELLineSkinData>();
    if (!Record)
    {
        const TRect Head(0, 0, HeadW, Height);
        DrawItemRect(Bitmap, Head, clBtnFace);
        Drawfunction3::DrawFrameRect(Canvas, clBtnShadow, true, Head);
        // Selected is tested first, so a selected line gets the 90 step whether it is enabled or
        // not, and a disabled, unselected line keeps the plain button face.
        TColor Face = clBtnFace;
        if (Selected)
            Face = QELUTILS::ColorChannelsChange(clBtnFace, 90);
        else if (Enabled)
            Face = QELUTILS::ColorChannelsChange(clBtnFace, 30);
        const TRect Area(HeadW, 0, W, Height);
        DrawItemRect(Bitmap, Area, Face);
        Drawfunction3::DrawFrameRect(Canvas, clBtnShadow, true, Area);
    }
    else if (BackgroundCache)
        Graphics->DrawImage(BackgroundCache.get(), 0, 0);
    else
    {
        const TspSkinData* Skin = ContainerSkin();
        const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr;
        // Disabled comes before selected. The selected and normal cases are gated by the record's
        // main rectangles, not by the side ones passed in, so the result can still be empty and is
        // tested with HasWidth before drawing.
        auto Pick = [&](const RECT& Disabled, const RECT& Sel, const RECT& Normal) {
            if (!Enabled && HasArea(Disabled))
                return Disabled;
            if (Selected && HasArea(Record->ActivedRect))
                return Sel;
            if (HasArea(Record->SkinRect))
                return Normal;
            return RECT{};
        };
        int AreaLeft = HeadW, AreaRight = W;
        const double MinCursor = Ask(ipScaleValue, 9);
        // A negative answer means there is no limit on this side, and the time area then keeps its
        // full extent there.
        if (MinCursor >= 0)
        {
            const int X = static_cast<int>(Ask(ipPosToPixel, MinCursor));
            if (X > 0)
            {
                const RECT Source = Pick(Record->DisLeftLineRect, Record->SelLeftLineRect, Record->LeftLineRect);
                // With HeadW 81, X 50 and W 400 the region runs from 81 to 131; the minimum keeps
                // it inside the bitmap when the limit is scrolled out to the right.
                const int Right = std::min(HeadW + X, W);
                if (HasWidth(Source))
                    StretchSkin(Picture, Bitmap, TRect(HeadW, 0, Right, H), Source, Record->LLLTPoint,
                                Record->LLRBPoint);
                AreaLeft = Right;
            }
        }
        const double MaxCursor = Ask(ipScaleValue, 10);
        if (MaxCursor >= 0)
        {
            // A limit left of the visible range is taken as 0, so the right region then begins
            // directly at the head.
            const int X = std::max(0, static_cast<int>(Ask(ipPosToPixel, MaxCursor)));
            if (HeadW + X < W)
            {
                const RECT Source = Pick(Record->DisRightLineRect, Record->SelRightLineRect, Record->RightLineRect);
                if (HasWidth(Source))
                    StretchSkin(Picture, Bitmap, TRect(HeadW + X, 0, W, H), Source, Record->RLLTPoint,
                                Record->RLRBPoint);
                AreaRight = HeadW + X;
            }
        }
        // If none of the three rectangles has an area, the method ends here: no head, caption or
        // clips are drawn and nothing is cached.
        RECT Source{};
        if (!Enabled && HasArea(Record->DisabledRect))
            Source = Record->DisabledRect;
        else if (Selected && HasArea(Record->ActivedRect))
            Source = Record->ActivedRect;
        else if (HasArea(Record->SkinRect))
            Source = Record->SkinRect;
        else
            return;
        StretchSkin(Picture, Bitmap, TRect(AreaLeft, 0, AreaRight, H), Source, Record->ClRect, Record->LTPoint,
                    Record->RTPoint, Record->LBPoint, Record->RBPoint);
        // A record without header rectangles falls back to the line's own picture for the head.
        RECT HeadSource = Record->SkinRect;
        if (!Enabled && HasArea(Record->HeaderDisabledRect))
            HeadSource = Record->HeaderDisabledRect;
        else if (Selected && HasArea(Record->HeaderSelectedRect))
            HeadSource = Record->HeaderSelectedRect;
        else if (HasArea(Record->HeaderRect))
            HeadSource = Record->HeaderRect;
        StretchSkin(Picture, Bitmap, TRect(0, 0, HeadW, H), HeadSource, Record->HeaderClientRect, Record->LTHPoint,
                    Record->RTHPoint, Record->LBHPoint, Record->RBHPoint);
        // Taken before the caption and the clips are drawn, otherwise they would be frozen into
        // the background. Later calls draw this picture without looking at Enabled, Selected or
        // the cursor limits, so a change to one of these has to drop the cache.
        BackgroundCache.reset(Gdiplus::Bitmap::FromHBITMAP(Bitmap->Handle(), nullptr));
    }
    DrawInternalArea(Bitmap, Graphics, TRect(HeadWidthOf(), 0, W, H));
}

void TQELLine3::DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics* Graphics, TRect Rect)
{
    // The bitmap ends where the head ends, so there is no time area to fill.
    if (HeadWidthOf() - OffsetX == Rect.right)
        return;
    Drawfunction3::DrawAlignText(Bitmap->Canvas(), Caption, Rect, GetFont(), TLTextAlign);
    for (const auto& Selection : Selections)
    {
        // The opacity is a field of the clip, so it is overridden for the first pass and put back
        // before the second pass needs the real value.
        const float Own = Selection->Transparency;
        Selection->Transparency = 1.0f;
        Selection->Draw(Bitmap, Graphics);
        Selection->Transparency = Own;
    }
    if (Superposition != spInsertIn)
        return;
    // Stays null when the line is not selected; the loop below then skips nothing and the list
    // order decides which clip is on top.
    TQELSelection3* Last = Selected ? SelectSelection : nullptr;
    for (const auto& Selection : Selections)
        if (Selection.get() != Last)
            Selection->Draw(Bitmap, Graphics);
    if (Last)
        Last->Draw(Bitmap, Graphics);
}
