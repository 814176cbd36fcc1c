#include "skin/TspSkinUpDown.h"

#include "skin/SkinControlDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

TspSkinUpDown::TspSkinUpDown(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "vupdown";
}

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
    int Hot = -1;
    for (TUDBtnType Button : {btNext, btPrev})
        if (ButtonRect(Button).Contains(TPoint(X, Y)))
            Hot = static_cast<int>(Button);
    return Hot;
}

void TspSkinUpDown::Paint()
{
    const TspDataSkinUpDownControl* Record = SkinRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture || skin_draw::IsEmptyRect(Record->UpButtonRect) || Width() <= 0 || Height() <= 0)
    {
        TUpDown::Paint();
        return;
    }
    TBitmap B(Width(), Height());
    B.Canvas()->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    B.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    for (TUDBtnType Button : {btNext, btPrev})
    {
        const bool Next = Button == btNext;
        const RECT& Normal = Next ? Record->UpButtonRect : Record->DownButtonRect;
        const RECT& Active = Next ? Record->ActiveUpButtonRect : Record->ActiveDownButtonRect;
        const RECT& Down = Next ? Record->DownUpButtonRect : Record->DownDownButtonRect;
        const bool Pressed = PressedButton() == static_cast<int>(Button);
        const bool Hot = this->Hot() == static_cast<int>(Button);
        const RECT& Look = Pressed && !skin_draw::IsEmptyRect(Down)  ? Down
                           : Hot && !skin_draw::IsEmptyRect(Active) ? Active
                                                                     : Normal;
        skin_ctl::DrawPart(B.Canvas(), *Picture, Look, ButtonRect(Button));
    }
    Canvas()->Draw(0, 0, &B);
}
