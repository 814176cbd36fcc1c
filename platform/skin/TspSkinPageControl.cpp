/*
 * Paints a page control off-screen and copies the finished bitmap to the canvas in one step. Each
 * paint fetches the record and its picture afresh and uses the plain look if either is absent.
 * TabHeight decides where the page frame starts, so a skin change that alters it must also realign
 * the pages, which UpdateSkinSize does.
 */
#include "skin/TspSkinPageControl.h"

#include "skin/SkinControlDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TTabSheet.h"

TspSkinPageControl::TspSkinPageControl(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "tab";
}

int TspSkinPageControl::TabHeight() const
{
    const TspDataSkinTabControl* Record = SkinRecord();
    if (FUseSkinSize && Record && !skin_draw::IsEmptyRect(Record->TabRect))
        return skin_draw::RectHeight(Record->TabRect);
    return TPageControl::TabHeight();
}

void TspSkinPageControl::UpdateSkinSize()
{
    TspSkinnedControl::UpdateSkinSize();
    // The tab row may have another height: the pages move.
    Realign();
    Invalidate();
}

int TspSkinPageControl::HotAt(int X, int Y)
{
    return IndexOfTabAt(X, Y);
}

void TspSkinPageControl::Paint()
{
    const TspDataSkinTabControl* Record = SkinRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    // The size test also keeps an empty control from reaching the bitmap creation below.
    if (!Picture || Width() <= 0 || Height() <= 0)
    {
        TPageControl::Paint();
        return;
    }
    // The tab rectangles are laid out first, as the plain look does.
    std::vector<TRect> Tabs;
    for (int I = 0; I < PageCount(); ++I)
        Tabs.push_back(TabRect(I));
    const int H = TabHeight();

    TBitmap B(Width(), Height());
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(Parent() ? Parent()->Color() : static_cast<TColor>(SkinData()->SkinColors().cBtnFace));
    C->FillRect(TRect(0, 0, Width(), Height()));
    skin_ctl::DrawControlImageFrom(C, *Record, *Picture, Record->SkinRect, TRect(0, H, Width(), Height()));
    C->Font()->Assign(Font());
    for (int I = 0; I < PageCount(); ++I)
    {
        TRect Tab = Tabs[static_cast<size_t>(I)];
        // Skipping by index, not by removing entries, keeps Tabs[I] and Pages(I) in step.
        if (Tab.IsEmpty())
            continue;
        const bool Active = Pages(I) == ActivePage();
        // The active tab grows over its neighbours and one row into the page frame, which starts
        // at H. With H = 24, a tab at (50, 2, 110, 24) becomes (48, 0, 112, 25). The frame has to
        // be drawn before the tabs for this overlap to show.
        if (Active)
            Tab = TRect(Tab.left - 2, Tab.top - 2, Tab.right + 2, H + 1);
        // The first picture that applies and is not empty wins. A focused active tab falls back
        // from the focus picture to the active one and then to TabRect; the mouse-over picture is
        // used for inactive tabs only.
        const RECT& Look = Active && Focused() && !skin_draw::IsEmptyRect(Record->FocusTabRect) ? Record->FocusTabRect
                           : Active && !skin_draw::IsEmptyRect(Record->ActiveTabRect)           ? Record->ActiveTabRect
                           : !Active && I == Hot() && !skin_draw::IsEmptyRect(Record->MouseInTabRect)
                               ? Record->MouseInTabRect
                               : Record->TabRect;
        skin_ctl::DrawPart(C, *Picture, Look, Tab);
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(static_cast<TColor>(Active ? Record->ActiveFontColor : Record->FontColor));
        TRect T = Tab;
        C->TextRect(T, Pages(I)->Caption(), TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter, tfNoPrefix});
        C->Brush()->SetStyle(bsSolid);
    }
    Canvas()->Draw(0, 0, &B);
}
