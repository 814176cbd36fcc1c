/*
 * Lays out, places and paints one level of a popup menu. The constructor takes the items visible
 * at that moment and computes their tops once; hit testing, item rectangles and painting all read
 * these two lists, so they agree on where an item is. The window handles no input itself: the menu
 * loop moves the highlight through SetSelected and SelectNextItem, and asks ItemAtPos what lies
 * under the pointer.
 */
#include "vcl/TPopupMenuWindow.h"

#include "vcl/ShortCuts.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TScreen.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace
{
constexpr int ItemHeight = 22;
constexpr int LineHeight = 7;
constexpr int GutterWidth = 26;
} // namespace

TPopupMenuWindow::TPopupMenuWindow(TMenuItem* Items, TCustomImageList* Images)
    : TPopupMenuWindow(Items, Images, ItemHeight, LineHeight)
{}

TPopupMenuWindow::TPopupMenuWindow(TMenuItem* Items, TCustomImageList* Images, int AItemHeight, int ALineHeight)
    : TCustomControl(nullptr), FItems(Items), FImages(Images)
{
    SetColor(clMenu);
    SetVisible(false);
    int Top = 2;
    int Width = 120;
    Canvas()->Font()->Assign(Font());
    for (int I = 0; I < Items->Count(); ++I)
    {
        TMenuItem* Item = Items->Items(I);
        if (!Item->Visible())
            continue;
        FVisible.push_back(Item);
        FTops.push_back(Top);
        Top += Item->IsLine() ? ALineHeight : AItemHeight;
        // An estimate of 7 pixels a byte, not a measurement: 10 bytes of caption and shortcut give
        // 26 + 70 + 40 = 136, which beats the minimum of 120.
        const int TextWidth = static_cast<int>(Item->Caption().size() + ShortCutToText(Item->ShortCut()).size()) * 7;
        Width = std::max(Width, GutterWidth + TextWidth + 40);
    }
    FTops.push_back(Top);
    SetBounds(0, 0, Width, Top + 2);
}

void TPopupMenuWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    Params.WndParent = nullptr;
    Params.WinClassName = "TPopupMenuWindow";
}

namespace
{
TRect WorkArea()
{
    return Screen ? Screen->WorkAreaRect() : TRect(0, 0, 1920, 1080);
}
} // namespace

void TPopupMenuWindow::ShowAt(int X, int Y)
{
    ShowAtBounds(KeptInside(Bounds(X, Y, Width(), Height()), WorkArea()));
}

void TPopupMenuWindow::ShowSubmenu(const TRect& Item, const TRect& ParentMenu)
{
    const TRect Work = WorkArea();
    // The submenu overlaps its parent by the parent's frame on either side.
    const int Overlap = Item.left - ParentMenu.left;
    int X = Item.right;
    // The left side is taken only if the submenu fits there. With a work area ending at 1920, an
    // item ending at 1848 and a parent at 1700, a submenu 120 wide would reach 1968, so it goes to
    // 1700 - 120 + 2 = 1582.
    if (X + Width() > Work.right && ParentMenu.left - Width() + Overlap >= Work.left)
        X = ParentMenu.left - Width() + Overlap;
    // Two pixels up puts the submenu's first row level with the item that opened it.
    ShowAtBounds(KeptInside(Bounds(X, Item.top - 2, Width(), Height()), Work));
}

void TPopupMenuWindow::ShowAtBounds(const TRect& R)
{
    SetBounds(R.left, R.top, R.Width(), R.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, R.left, R.top, R.Width(), R.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    Repaint();
}

void TPopupMenuWindow::SetSelected(int Index)
{
    if (Index == FSelected)
        return;
    FSelected = Index;
    Invalidate();
}

int TPopupMenuWindow::ItemAtPos(int Y) const
{
    // Separators give -1 but disabled items give their index, so the caller has to test Enabled().
    for (size_t I = 0; I < FVisible.size(); ++I)
        if (Y >= FTops[I] && Y < FTops[I + 1] && !FVisible[I]->IsLine())
            return static_cast<int>(I);
    return -1;
}

void TPopupMenuWindow::SelectNextItem(bool Forward)
{
    const int Count = static_cast<int>(FVisible.size());
    if (Count == 0)
        return;
    int I = FSelected;
    for (int Step = 0; Step < Count; ++Step)
    {
        // Adding Count keeps a step back from the first row from going negative: with 5 rows, (0 -
        // 1 + 5) % 5 = 4. With no highlight, a step forward lands on row 0.
        I = Forward ? (I + 1 + Count) % Count : (I - 1 + Count) % Count;
        if (I < 0)
            I = Count - 1;
        TMenuItem* Item = FVisible[static_cast<size_t>(I)];
        if (!Item->IsLine() && Item->Enabled())
        {
            SetSelected(I);
            return;
        }
    }
}

TRect TPopupMenuWindow::ItemRect(int Index) const
{
    return TRect(2, FTops[static_cast<size_t>(Index)], Width() - 2, FTops[static_cast<size_t>(Index) + 1]);
}

void TPopupMenuWindow::Paint()
{
    TCanvas* C = Canvas();
    C->Brush()->SetColor(clMenu);
    C->FillRect(ClientRect());
    C->Brush()->SetColor(clGray);
    C->FrameRect(ClientRect());
    for (size_t I = 0; I < FVisible.size(); ++I)
    {
        TMenuItem* Item = FVisible[I];
        const TRect R = ItemRect(static_cast<int>(I));
        if (Item->IsLine())
        {
            C->Pen()->SetColor(clGray);
            C->MoveTo(R.left + GutterWidth, R.top + LineHeight / 2);
            C->LineTo(R.right - 4, R.top + LineHeight / 2);
            continue;
        }
        const bool Highlight = static_cast<int>(I) == FSelected;
        C->Brush()->SetColor(Highlight ? clHighlight : clMenu);
        C->FillRect(R);
        // A clear brush keeps the text from painting a box over the row; bsSolid comes back below
        // for the next fill.
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(!Item->Enabled() ? clGrayText : Highlight ? clHighlightText : clMenuText);
        if (FImages && Item->ImageIndex() >= 0 && Item->ImageIndex() < FImages->Count())
            FImages->Draw(C, R.left + 4, R.top + (R.Height() - FImages->Height()) / 2, Item->ImageIndex(),
                          Item->Enabled());
        else if (Item->Checked())
            C->TextOut(R.left + 8, R.top + 4, Item->RadioItem() ? "\xE2\x80\xA2" : "\xE2\x9C\x93");
        String Caption;
        for (char Ch : Item->Caption())
            if (Ch != '&')
                Caption += Ch;
        C->TextOut(R.left + GutterWidth, R.top + 4, Caption);
        const String Keys = ShortCutToText(Item->ShortCut());
        if (!Keys.empty())
            C->TextOut(R.right - 8 - C->TextWidth(Keys), R.top + 4, Keys);
        if (Item->Count() > 0)
            C->TextOut(R.right - 12, R.top + 4, "\xE2\x96\xB8");
        C->Brush()->SetStyle(bsSolid);
    }
}
