/*
 * Paints the two buttons of an up-down from the first source that can supply them: its own record,
 * then the button record named by SkinUpDownName, then the base class. Both skinned ways fill a
 * bitmap with the background colour, draw each button in the look its state calls for, and copy
 * the result to the control at once. Buttons are known by their TUDBtnType value, for hover as for
 * presses, with -1 for none.
 */
#include "skin/TspSkinUpDown.h"

#include "skin/SkinControlDraw.h"
#include "skin/TspDataSkinButtonControl.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

TspSkinUpDown::TspSkinUpDown(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "vupdown";
}

// Only the size across the buttons is set: a vertical up-down keeps its height and a horizontal
// one its width.
void TspSkinUpDown::CalcSize(int& W, int& H)
{
    const TspDataSkinUpDownControl* Record = SkinRecord();
    if (!Record || skin_draw::IsEmptyRect(Record->UpButtonRect))
        return;
    if (Orientation() == udVertical)
        W = skin_draw::RectWidth(Record->UpButtonRect);
    else
        H = skin_draw::RectHeight(Record->UpButtonRect);
}

int TspSkinUpDown::HotAt(int X, int Y)
{
    // Zero cannot stand for no button here, since in the VCL btNext has that value.
    int Hot = -1;
    for (TUDBtnType Button : {btNext, btPrev})
        if (ButtonRect(Button).Contains(TPoint(X, Y)))
            Hot = static_cast<int>(Button);
    return Hot;
}

void TspSkinUpDown::SetSkinUpDownName(const String& Value)
{
    if (Value == FSkinUpDownName)
        return;
    FSkinUpDownName = Value;
    // A repaint is enough, because the name is looked up at each painting that needs it and no
    // index is kept.
    Invalidate();
}

// Returns false before anything is drawn, which leaves the caller free to paint another way. Paint
// has already ruled out an empty control, so the bitmap has a size.
bool TspSkinUpDown::PaintFromButtonRecord()
{
    const auto* Record = skin_ctl::FindRecord<TspDataSkinButtonControl>(SkinData(), FSkinUpDownName);
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture || skin_draw::IsEmptyRect(Record->SkinRect))
        return false;
    TBitmap B(Width(), Height());
    // Where a picture does not cover the bitmap, the parent's colour shows, so the control blends
    // into what it lies on.
    B.Canvas()->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    B.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    for (TUDBtnType Button : {btNext, btPrev})
    {
        const bool Pressed = PressedButton() == static_cast<int>(Button);
        const bool Hot = this->Hot() == static_cast<int>(Button);
        // Disabled goes before pressed and pressed before hover, and a state without a picture is
        // passed over. A hot, held button with no pressed picture therefore shows the active one.
        const RECT& Look = !Enabled() && !skin_draw::IsEmptyRect(Record->DisabledSkinRect) ? Record->DisabledSkinRect
                           : Pressed && !skin_draw::IsEmptyRect(Record->DownSkinRect)      ? Record->DownSkinRect
                           : Hot && !skin_draw::IsEmptyRect(Record->ActiveSkinRect)        ? Record->ActiveSkinRect
                                                                                           : Record->SkinRect;
        const TRect Area = ButtonRect(Button);
        skin_ctl::DrawControlImageFrom(B.Canvas(), *Record, *Picture, Look, Area);
        using vcl_stdctrls::ArrowDirection;
        // btNext points up or right and btPrev down or left, according to the orientation.
        const ArrowDirection D = Orientation() == udVertical
                                     ? (Button == btNext ? ArrowDirection::Up : ArrowDirection::Down)
                                     : (Button == btNext ? ArrowDirection::Right : ArrowDirection::Left);
        // Chosen by state alone, without asking for a picture: a disabled button whose record has
        // no disabled picture still gets the disabled arrow colour.
        const int Colour = !Enabled() ? Record->DisabledFontColor
                           : Pressed  ? Record->DownFontColor
                           : Hot      ? Record->ActiveFontColor
                                      : Record->FontColor;
        vcl_stdctrls::DrawArrow(B.Canvas(), Area, D, static_cast<TColor>(Colour));
    }
    Canvas()->Draw(0, 0, &B);
    return true;
}

void TspSkinUpDown::Paint()
{
    const TspDataSkinUpDownControl* Record = SkinRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    // Tested ahead of both skinned ways and the base painting, as each bitmap below takes the
    // control's size.
    if (Width() <= 0 || Height() <= 0)
        return;
    // The upper button's normal picture decides whether the record can be used at all; CalcSize
    // applies the same test.
    if (!Picture || skin_draw::IsEmptyRect(Record->UpButtonRect))
    {
        if (!PaintFromButtonRecord())
            TUpDown::Paint();
        return;
    }
    TBitmap B(Width(), Height());
    B.Canvas()->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    B.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    for (TUDBtnType Button : {btNext, btPrev})
    {
        const bool Next = Button == btNext;
        // The record's "up" pictures serve btNext in either orientation, so in a horizontal
        // up-down they belong to the button that points right.
        const RECT& Normal = Next ? Record->UpButtonRect : Record->DownButtonRect;
        const RECT& Active = Next ? Record->ActiveUpButtonRect : Record->ActiveDownButtonRect;
        const RECT& Down = Next ? Record->DownUpButtonRect : Record->DownDownButtonRect;
        const bool Pressed = PressedButton() == static_cast<int>(Button);
        const bool Hot = this->Hot() == static_cast<int>(Button);
        // The normal picture is the last resort: a held button shows it when the record has no
        // pressed picture and the button is not hot or has no active one.
        const RECT& Look = Pressed && !skin_draw::IsEmptyRect(Down) ? Down
                           : Hot && !skin_draw::IsEmptyRect(Active) ? Active
                                                                    : Normal;
        skin_ctl::DrawPart(B.Canvas(), *Picture, Look, ButtonRect(Button));
    }
    Canvas()->Draw(0, 0, &B);
}
