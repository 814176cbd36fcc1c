/*
 * Keeps a list of pages, shows at most one of them as active and draws the row of tabs above it.
 * Clicks and arrow keys go through ChangeActivePage, which asks CanChange and reports through
 * Change; code that sets the page goes straight to ShowPage, where both paths meet. Tab rectangles
 * are not kept up to date between calls: painting and hit testing run LayoutTabs first. Tab sheets
 * call InsertPage, RemovePage and PageTabChanged as friends.
 */
#include "vcl/TPageControl.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TTabSheet.h"
#include "win/Input.h"

#include <algorithm>

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetParentColor(true);
}

TPageControl::~TPageControl()
{
    // Pages that outlive this control must not keep a pointer to it.
    for (TTabSheet* Page : FPages)
        Page->FPageControl = nullptr;
}

int TPageControl::IndexOfPage(const TTabSheet* Page) const
{
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    return It == FPages.end() ? -1 : static_cast<int>(It - FPages.begin());
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    Page->SetParent(this);
    Page->SetAlign(alClient);
    // The first page with a visible tab becomes active; a page added later stays hidden until
    // chosen.
    if (!FActivePage && Page->TabVisible())
        ShowPage(Page);
    else
        Page->SetVisible(false);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    const int Index = IndexOfPage(Page);
    if (Index < 0)
        return;
    FPages.erase(FPages.begin() + Index);
    if (FActivePage == Page)
    {
        // Cleared before ShowPage, which would otherwise treat the removed page as the old one and
        // change its visibility.
        FActivePage = nullptr;
        // The search starts at the front, not at the neighbour: when C of A, B, C is removed while
        // active, A is shown. With no visible tab left, no page is active.
        for (TTabSheet* Other : FPages)
            if (Other->TabVisible())
            {
                ShowPage(Other);
                break;
            }
    }
    if (Page->Parent() == this)
        Page->SetParent(nullptr);
    Invalidate();
}

void TPageControl::PageTabChanged(TTabSheet* Page)
{
    if (!Page->TabVisible() && FActivePage == Page)
    {
        // The page whose tab went away gives way to the next one with a tab.
        FActivePage = nullptr;
        Page->SetVisible(false);
        for (TTabSheet* Other : FPages)
            if (Other->TabVisible())
            {
                ShowPage(Other);
                break;
            }
    }
    Invalidate();
}

void TPageControl::ShowPage(TTabSheet* Page)
{
    // Null passes this test on purpose: it hides the old page and leaves none active.
    if (Page && !Page->TabVisible())
        return;
    TTabSheet* Old = FActivePage;
    FActivePage = Page;
    if (Page)
    {
        Page->SetVisible(true);
        Page->BringToFront();
    }
    // Showing the active page again must not hide it, hence the comparison.
    if (Old && Old != Page)
        Old->SetVisible(false);
    Realign();
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Value)
{
    if (Value && Value->PageControl() != this)
        return;
    ShowPage(Value);
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? IndexOfPage(FActivePage) : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index out of range clears the active page: with three pages, both -1 and 3 do so.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

bool TPageControl::CanChange()
{
    bool Allow = true;
    if (OnChanging)
        OnChanging(this, Allow);
    return Allow;
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TPageControl::ChangeActivePage(TTabSheet* Page)
{
    if (!Page || Page == FActivePage || !Page->TabVisible())
        return;
    if (!CanChange())
        return;
    ShowPage(Page);
    Change();
}

void TPageControl::SelectNextPage(bool GoForward)
{
    const int Count = PageCount();
    if (Count == 0)
        return;
    const int Start = std::max(0, ActivePageIndex());
    for (int Step = 1; Step < Count; ++Step)
    {
        // Going back is done by adding Count - Step, which keeps the sum from going negative. With
        // four pages and page 0 active, the first step back gives (0 + 3) % 4 = 3, so the search
        // wraps around.
        const int I = (Start + (GoForward ? Step : Count - Step)) % Count;
        if (FPages[static_cast<size_t>(I)]->TabVisible())
        {
            // The search ends here even when OnChanging refuses; later pages are not tried.
            ChangeActivePage(FPages[static_cast<size_t>(I)]);
            return;
        }
    }
}

int TPageControl::TabHeight() const
{
    return vcl_stdctrls::MeasureText(Font(), "Wg", TTextFormat{tfSingleLine}).cy + 8;
}

void TPageControl::LayoutTabs()
{
    // One rectangle per page, so indexes match FPages; hidden tabs keep an empty one and take no
    // width.
    FTabRects.assign(FPages.size(), TRect());
    int X = 2;
    const int H = TabHeight();
    for (size_t I = 0; I < FPages.size(); ++I)
    {
        if (!FPages[I]->TabVisible())
            continue;
        const int W = vcl_stdctrls::MeasureText(Font(), FPages[I]->Caption(), TTextFormat{tfSingleLine}).cx + 16;
        // Text widths of 30 and 40 give tabs from 2 to 48 and from 48 to 104.
        FTabRects[I] = TRect(X, 2, X + W, H);
        X += W;
    }
}

TRect TPageControl::TabRect(int PageIndex)
{
    LayoutTabs();
    if (PageIndex < 0 || PageIndex >= PageCount())
        return TRect();
    return FTabRects[static_cast<size_t>(PageIndex)];
}

int TPageControl::IndexOfTabAt(int X, int Y)
{
    LayoutTabs();
    for (size_t I = 0; I < FTabRects.size(); ++I)
        if (!FTabRects[I].IsEmpty() && FTabRects[I].Contains(TPoint(X, Y)))
            return static_cast<int>(I);
    return -1;
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Leaves room for the tabs, the two-pixel frame drawn in Paint and two pixels of gap. A 289 by
    // 193 area with a tab height of 21 becomes (4, 25, 285, 189).
    Rect = TRect(Rect.left + 4, Rect.top + TabHeight() + 4, Rect.right - 4, Rect.bottom - 4);
    TCustomControl::AlignControls(AControl, Rect);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        const int Index = IndexOfTabAt(X, Y);
        if (Index >= 0)
        {
            if (CanFocus() && !Focused())
                SetFocus();
            ChangeActivePage(FPages[static_cast<size_t>(Index)]);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The inherited handling runs first, so a key it changes or clears no longer switches pages.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_RIGHT || Key == VK_LEFT)
    {
        SelectNextPage(Key == VK_RIGHT);
        Key = 0;
    }
}

void TPageControl::Paint()
{
    TCanvas* C = Canvas();
    LayoutTabs();
    const int H = TabHeight();
    vcl_stdctrls::PrepareCanvas(C, this, Color());
    C->FillRect(ClientRect());
    TRect Body(0, H, Width(), Height());
    Frame3D(C, Body, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(C, Body, cl3DLight, clBtnShadow, 1);
    for (size_t I = 0; I < FPages.size(); ++I)
    {
        if (FTabRects[I].IsEmpty())
            continue;
        const bool Active = FPages[I] == FActivePage;
        TRect Tab = FTabRects[I];
        // The active tab grows by two pixels to the left, top and right, and reaches down to H + 1
        // to cover the frame's highlight line at row H, joining the tab to its page.
        if (Active)
            Tab = TRect(Tab.left - 2, Tab.top - 2, Tab.right + 2, H + 1);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(Tab);
        C->Pen()->SetColor(clBtnHighlight);
        C->Polyline({TPoint(Tab.left, Tab.bottom - 1), TPoint(Tab.left, Tab.top), TPoint(Tab.right - 1, Tab.top)});
        C->Pen()->SetColor(cl3DDkShadow);
        C->Polyline({TPoint(Tab.right - 1, Tab.top), TPoint(Tab.right - 1, Tab.bottom)});
        C->Brush()->SetStyle(bsClear);
        C->Font()->Assign(Font());
        C->Font()->SetColor(vcl_stdctrls::TextColor(this));
        TRect T = Tab;
        C->TextRect(T, FPages[I]->Caption(), TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter, tfNoPrefix});
        if (Active && Focused())
        {
            // Undoes the clear brush that was set for the caption.
            C->Brush()->SetStyle(bsSolid);
            C->DrawFocusRect(TRect(Tab.left + 3, Tab.top + 3, Tab.right - 3, Tab.bottom - 3));
        }
    }
}
