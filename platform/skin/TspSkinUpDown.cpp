#include "skin/TspSkinUpDown.h"

#include "skin/SkinControlDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

TspSkinUpDown::TspSkinUpDown(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "vupdown";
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
        const RECT& Down = Next ? Record->DownUpButtonRect : Record->DownDownButtonRect;
        const bool Pressed = PressedButton() == static_cast<int>(Button);
        skin_ctl::DrawPart(B.Canvas(), *Picture, Pressed && !skin_draw::IsEmptyRect(Down) ? Down : Normal,
                           ButtonRect(Button));
    }
    Canvas()->Draw(0, 0, &B);
}
