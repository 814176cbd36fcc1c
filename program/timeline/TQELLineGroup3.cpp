/*
 * Draws the header row of a group and handles its mouse input, height and expansion. The group
 * keeps no list of its own: its lines are the LineCount rows that follow it in the shared
 * Param->Items, so GlobalIndex and LineCount must agree with that order. Expanding, and a height
 * change when a handler is set, are passed on to handlers. Drawing lays the background first, then
 * DrawInternalArea sets ExpandBox and adds the caption; HitTest relies on the box left by the
 * latest drawing.
 */
#include "timeline/TQELLineGroup3.h"

#include "controls/Drawfunction3.h"
#include "controls/TQELGroupLineSkinData.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiPlus.h"
#include "skin/SkinDraw.h"
#include "skin/TspSkinData.h"
#include "timeline/TQELLine3.h"
#include "timeline/TimelineSkinDraw.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

using timeline_draw::HasArea;
using timeline_draw::StretchSkin;

TQELLineGroup3::TQELLineGroup3()
{
    // The container tests for this value before it casts a row to a group.
    ItemType = 1;
    Expanded = true;
    SkinName = "QELGroupLine";
    SkinIndex = -1;
}

bool TQELLineGroup3::IsSkinRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TQELGroupLineSkinData*>(Record) != nullptr;
}

void TQELLineGroup3::SelectHeader(bool Value)
{
    if (Value == HeaderSelected)
        return;
    HeaderSelected = Value;
    if (Enabled)
        RedrawMe();
}

TQELLine3* TQELLineGroup3::GetLine(int I) const
{
    if (I < 0 || I >= LineCount || !Param || !Param->Items)
        return nullptr;
    const size_t At = static_cast<size_t>(GlobalIndex + 1 + I);
    return At < Param->Items->size() ? dynamic_cast<TQELLine3*>((*Param->Items)[At]) : nullptr;
}

void TQELLineGroup3::SetHideLineIfHideGroup(bool Value)
{
    if (Value == HideLineIfHideGroup)
        return;
    HideLineIfHideGroup = Value;
    // Twice through the visibility handler, so that the container applies the rule to the lines.
    TQELDrawItem3::SetVisible(!Visible);
    TQELDrawItem3::SetVisible(!Visible);
}

void TQELLineGroup3::SetLineCount(int N)
{
    if (N == LineCount)
        return;
    // The expand box is drawn only for a group with lines, so a repaint matters between none and
    // some; going from 2 to 3 looks the same.
    if ((LineCount == 0) != (N == 0))
        RedrawMe();
    LineCount = N;
}

void TQELLineGroup3::SetEnabled(bool Value)
{
    // Passes the state on to each line before the header takes it; places where GetLine finds no
    // line are skipped.
    for (int I = 0; I < LineCount; ++I)
        if (TQELLine3* Line = GetLine(I))
            Line->SetEnabled(Value);
    TQELDrawItem3::SetEnabled(Value);
}

int TQELLineGroup3::HitTest(TPoint Point, TQELDrawItem3*)
{
    // ExpandBox is kept relative to the row's top left corner, so it is moved to the row's place
    // before the test. In a group without lines it has no area and cannot be hit.
    TRect Box = ExpandBox;
    Box.left += DrawRect.left, Box.right += DrawRect.left;
    Box.top += DrawRect.top, Box.bottom += DrawRect.top;
    if (Point.x >= Box.left && Point.x < Box.right && Point.y >= Box.top && Point.y < Box.bottom)
        return HitBox;
    // The box lies within this strip too, which is why it has to be tested first.
    if (Point.x >= DrawRect.left && Point.x < 25 && Point.y >= DrawRect.top && Point.y < DrawRect.bottom)
        return HitHead;
    return HitRow;
}

int TQELLineGroup3::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press in the head toggles the group whichever button is used, and the base class does not
    // see it. The width and its fallback of 20 must match WidthHead.
    if (X < (Param ? Param->GroupHeadWidth : 20))
        ExpandCollapse(!Expanded); // through the container, which lays the rows out again
    else
        TQELBaseLine3::MouseDown(Button, Shift, X, Y);
    return 5;
}

int TQELLineGroup3::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TQELBaseLine3::MouseUp(Button, Shift, X, Y);
    SetContainerCursor(crDefault);
    return 5;
}

int TQELLineGroup3::MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept)
{
    TQELBaseLine3::MouseMove(Shift, X, Y, TryChangeCursor, Accept);
    return 5;
}

TRect TQELLineGroup3::GetRectForPaint()
{
    const TQELGroupLineSkinData* Record = SkinRecordAs<TQELGroupLineSkinData>();
    // A skin can draw above the row: its DrawOffset raises the top edge and leaves the bottom
    // where it is.
    return TRect(DrawRect.left + OffsetX, DrawRect.top - (Record ? Record->DrawOffset : 0), DrawRect.right,
                 DrawRect.bottom);
}

void TQELLineGroup3::SetHeight(int Value)
{
    if (Value == Height)
        return;
    // With a handler, the new height is only handed over and nothing is changed here; the
    // rectangle is set directly only when there is none.
    if (OnChangeHeight)
    {
        OnChangeHeight(nullptr, this, Value);
        return;
    }
    SetDrawRect(TRect(DrawRect.left, DrawRect.top, DrawRect.right, DrawRect.top + Value), true);
    RedrawMe();
}

void TQELLineGroup3::ExpandCollapse(bool Expand)
{
    if (Expand == Expanded)
        return;
    // Expanded is not written here: the handler gets the row's index and the wanted state, and
    // carries out the change.
    if (OnCollapseExpand)
        OnCollapseExpand(GlobalIndex, Expand);
    RedrawMe();
}

int TQELLineGroup3::WidthHead()
{
    return Param ? Param->GroupHeadWidth : 20;
}

void TQELLineGroup3::DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics)
{
    if (!DrawAccepted || !Bitmap)
        return;
    const TRect Row(0, 0, Bitmap->Width(), Bitmap->Height());
    const TQELGroupLineSkinData* Record = SkinRecordAs<TQELGroupLineSkinData>();
    if (!Record)
    {
        DrawItemRect(Bitmap, Row, Enabled && Selected ? QELUTILS::ColorChannelsChange(clBtnFace, 30) : clBtnFace);
        Drawfunction3::DrawFrameRect(Bitmap->Canvas(), clBtnShadow, true, Row);
    }
    else if (BackgroundCache)
        Graphics->DrawImage(BackgroundCache.get(), 0, 0);
    else
    {
        RECT Source{};
        // The first state whose picture has an area wins: disabled, then active, then normal. A
        // skin without a disabled picture thus falls through to the next one that fits.
        if (!Enabled && HasArea(Record->DisabledRect))
            Source = Record->DisabledRect;
        else if ((HeaderSelected || Selected) && HasArea(Record->ActivedRect))
            Source = Record->ActivedRect;
        else if (HasArea(Record->SkinRect))
            Source = Record->SkinRect;
        else
            return;
        const TspSkinData* Skin = ContainerSkin();
        StretchSkin(Skin ? Skin->Picture(Record->PictureIndex) : nullptr, Bitmap, Row, Source, Record->ClRect,
                    Record->LTPoint, Record->RTPoint, Record->LBPoint, Record->RBPoint);
        // Taken before the box and caption are drawn, so the cache holds the background alone and
        // those two are drawn fresh each time. It does not record which state it shows, so it must
        // be dropped before another source picture can appear.
        BackgroundCache.reset(Gdiplus::Bitmap::FromHBITMAP(Bitmap->Handle(), nullptr));
    }
    DrawInternalArea(Bitmap, Graphics, Row);
}

void TQELLineGroup3::DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics*, TRect Rect)
{
    TCanvas* Canvas = Bitmap->Canvas();
    const int RowH = Rect.Height();
    // Starts with no area, 5 pixels from the left and 4 above the middle. In a row 24 high, the
    // box without a skin goes from 8 to 17.
    ExpandBox = TRect(5, RowH / 2 - 4, 5, RowH / 2 - 4);
    const bool Highlighted = HeaderSelected || Selected;
    if (LineCount > 0)
    {
        const TQELGroupLineSkinData* Record = SkinRecordAs<TQELGroupLineSkinData>();
        if (!Record)
        {
            ExpandBox.right = 14;
            ExpandBox.bottom = ExpandBox.top + 9;
            Canvas->Pen()->SetColor(clBtnFace);
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(HeaderSelected ? QELUTILS::ColorChannelsChange(clBtnFace, 90) : clBtnShadow);
            Canvas->Rectangle(ExpandBox);
            Canvas->Brush()->SetColor(clBtnShadow);
            const int L = ExpandBox.left, T = ExpandBox.top;
            // One bar makes a minus sign for an open group; the second bar, crossing it in the
            // middle, turns it into a plus for a collapsed one.
            Canvas->FillRect(TRect(L + 2, T + 4, L + 7, T + 5));
            if (!Expanded)
                Canvas->FillRect(TRect(L + 4, T + 2, L + 5, T + 7));
        }
        else
        {
            RECT Image{};
            // Open and collapsed groups choose in the same order: disabled, highlighted, normal. A
            // picture without area gives way to the normal one.
            if (Expanded)
                Image = !Enabled && HasArea(Record->OpenHeaderDisabledRect)      ? Record->OpenHeaderDisabledRect
                        : Highlighted && HasArea(Record->OpenHeaderSelectedRect) ? Record->OpenHeaderSelectedRect
                                                                                 : Record->OpenHeaderRect;
            else
                Image = !Enabled && HasArea(Record->HeaderDisabledRect)      ? Record->HeaderDisabledRect
                        : Highlighted && HasArea(Record->HeaderSelectedRect) ? Record->HeaderSelectedRect
                                                                             : Record->HeaderRect;
            if (!HasArea(Image))
                return;
            // The box takes the size of the picture, so the area that reacts to the mouse is the
            // one that is seen.
            ExpandBox.right = ExpandBox.left + (Image.right - Image.left);
            ExpandBox.bottom = ExpandBox.top + (Image.bottom - Image.top);
            const TspSkinData* Skin = ContainerSkin();
            if (const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr)
                skin_draw::DrawPicturePart(Canvas, ExpandBox.left, ExpandBox.top, *Picture, Image);
        }
    }
    // Adding left to right repeats the left margin behind the box: a box from 5 to 14 puts the
    // caption at 19, and an empty box at 5 puts it at 10.
    const TRect CaptionRect(ExpandBox.left + ExpandBox.right, 1, Rect.Width() - 1, RowH - 1);
    // The text is drawn with the background colour of the row without a skin, lighter when
    // selected; the old colour is restored afterwards.
    const COLORREF Old = SetBkColor(
        Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(
                              Enabled && Selected ? QELUTILS::ColorChannelsChange(clBtnFace, 30) : clBtnFace)));
    Drawfunction3::DrawAlignText(Canvas, Caption, CaptionRect, GetFont(), TLTextAlign);
    SetBkColor(Canvas->Handle(), Old);
}
