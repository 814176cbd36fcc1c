/*
 * Paints the box of a skinned edit and works out its text area and height from the skin record.
 * Sizes come from the record's skin rectangle: the client area keeps its margins to the right and
 * bottom edges, and the height is taken over as it is.
 */
#include "skin/SkinEditDraw.h"

#include "skin/SkinControlDraw.h"
#include "skin/TspDataSkinCustomControl.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TWinControl.h"

#include <algorithm>

namespace skin_ctl
{
bool PaintEditBox(TCanvas* Canvas, const TWinControl* Control, const TspSkinData* SkinData,
                  const TspDataSkinCustomControl& Record, const RECT& ActiveRect, bool Active, const TRect& Rect)
{
    const TspSkinPicture* Picture = RecordPicture(SkinData, Record.PictureIndex);
    // Returns before the canvas is touched, so the caller can still paint the whole box itself.
    if (!Picture || skin_draw::IsEmptyRect(Record.SkinRect) || Rect.Width() <= 0 || Rect.Height() <= 0)
        return false;
    TBitmap B(Rect.Width(), Rect.Height());
    // Transparent parts of the picture let this colour show through, so it is the parent's where
    // there is one.
    B.Canvas()->Brush()->SetColor(Control->Parent() ? Control->Parent()->Color() : Control->Color());
    B.Canvas()->FillRect(TRect(0, 0, Rect.Width(), Rect.Height()));
    const RECT& Look = Active && !skin_draw::IsEmptyRect(ActiveRect) ? ActiveRect : Record.SkinRect;
    DrawControlImageFrom(B.Canvas(), Record, *Picture, Look, TRect(0, 0, Rect.Width(), Rect.Height()));
    Canvas->Draw(Rect.left, Rect.top, &B);
    return true;
}

TRect RecordClientArea(const TspDataSkinCustomControl& Record, int Width, int Height, const TRect& Fallback)
{
    if (skin_draw::IsEmptyRect(Record.ClRect) || skin_draw::IsEmptyRect(Record.SkinRect))
        return Fallback;
    const int SkinW = skin_draw::RectWidth(Record.SkinRect), SkinH = skin_draw::RectHeight(Record.SkinRect);
    const int Left = Record.ClRect.left, Top = Record.ClRect.top;
    // The right margin stays fixed: with a skin 100 wide and a client right edge of 95, a control
    // 200 wide gets 200 - 5 = 195. A control too narrow for its margins gets an empty area and not
    // an inverted one.
    const int Right = std::max(Left, Width - std::max(0, SkinW - static_cast<int>(Record.ClRect.right)));
    const int Bottom = std::max(Top, Height - std::max(0, SkinH - static_cast<int>(Record.ClRect.bottom)));
    return TRect(Left, Top, Right, Bottom);
}

void EditHeightFromRecord(const TspDataSkinCustomControl* Record, int& H)
{
    if (Record && !skin_draw::IsEmptyRect(Record->SkinRect))
        H = skin_draw::RectHeight(Record->SkinRect);
}
} // namespace skin_ctl
