/*
 * Keeps a string list, one selection flag per row and a scroll position in step, and paints the
 * rows and scroll bar itself. Changes to the strings arrive in ItemsChanged, which sizes FSelected
 * to Count; the other methods index the flags on that footing. Keys and mouse meet in
 * SelectByUser, which ends in Click, while setting the selection from code raises no Click.
 * Scrolling passes through SetTopIndex, which holds the top row in range.
 */
#include "vcl/TCustomListBox.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TStringList.h"
#include "win/Input.h"

#include <algorithm>

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>())
{
    FItems->OnChange = Bind(this, &TCustomListBox::ItemsChanged);
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csClickEvents, csCaptureMouse, csOpaque});
    FItemHeight = std::max(13, vcl_stdctrls::MeasureText(Font(), "Wg", TTextFormat{tfSingleLine}).cy + 2);
}

TCustomListBox::~TCustomListBox()
{
    // FItems is destroyed after this body, so its handler is cut to keep a late change from
    // reaching a half-destroyed box.
    FItems->OnChange = nullptr;
}

TStrings* TCustomListBox::Items() const
{
    return FItems.get();
}

void TCustomListBox::SetItems(TStrings* Value)
{
    FItems->Assign(Value);
}

int TCustomListBox::Count() const
{
    return FItems->Count();
}

void TCustomListBox::ItemsChanged(TObject*)
{
    FSelected.resize(static_cast<size_t>(Count()), false);
    if (FItemIndex >= Count())
        FItemIndex = -1;
    // Clamps again, as fewer items may lower the largest allowed top row.
    SetTopIndex(FTopIndex);
    Invalidate();
}

void TCustomListBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= Count())
        Value = -1;
    FItemIndex = Value;
    // In single selection the flags mirror FItemIndex. In multiple selection FItemIndex only marks
    // the focused row and the flags are left alone.
    if (!FMultiSelect)
    {
        std::fill(FSelected.begin(), FSelected.end(), false);
        if (Value >= 0)
            FSelected[static_cast<size_t>(Value)] = true;
    }
    if (Value >= 0)
        MakeVisible(Value);
    Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    FMultiSelect = Value;
    // When multiple selection is switched off, this drops all flags but the one at FItemIndex.
    SetItemIndex(FItemIndex);
}

bool TCustomListBox::Selected(int Index) const
{
    if (Index < 0 || Index >= Count())
        return false;
    return FSelected.at(static_cast<size_t>(Index));
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    if (Index < 0 || Index >= Count())
        return;
    if (!FMultiSelect)
    {
        // Clearing a row that is not current must keep the current one: with row 3 selected,
        // SetSelected(5, false) sets 3 again.
        SetItemIndex(Value ? Index : (FItemIndex == Index ? -1 : FItemIndex));
        return;
    }
    FSelected[static_cast<size_t>(Index)] = Value;
    Invalidate();
}

int TCustomListBox::SelCount() const
{
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection()
{
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (!FMultiSelect)
        FItemIndex = -1;
    Invalidate();
}

int TCustomListBox::VisibleRows() const
{
    // The 4 is the 2-pixel border above and below: a height of 97 with 13-pixel rows gives 93 / 13
    // = 7 rows.
    return std::max(1, (Height() - 4) / std::max(1, FItemHeight));
}

bool TCustomListBox::NeedsScrollBar() const
{
    return Count() > VisibleRows();
}

void TCustomListBox::SetTopIndex(int Value)
{
    // Stops at the last full page: 20 items with 7 visible rows give 13.
    const int MaxTop = std::max(0, Count() - VisibleRows());
    Value = std::clamp(Value, 0, MaxTop);
    if (Value == FTopIndex)
        return;
    FTopIndex = Value;
    Invalidate();
}

void TCustomListBox::SetItemHeight(int Value)
{
    FItemHeight = std::max(1, Value);
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TCustomListBox::MakeVisible(int Index)
{
    // Scrolls no further than needed: with top row 0 and 7 visible rows, row 9 gives top row 3.
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleRows())
        SetTopIndex(Index - VisibleRows() + 1);
}

TRect TCustomListBox::ItemRect(int Index) const
{
    const int Top = 2 + (Index - FTopIndex) * FItemHeight;
    return TRect(2, Top, Width() - 2 - ScrollBarWidth(), Top + FItemHeight);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const
{
    // Division rounds towards zero, so a point just above the first row would seem to be in it;
    // the test on Pos.y catches that case.
    const int Row = FTopIndex + (Pos.y - 2) / std::max(1, FItemHeight);
    if (Pos.y < 2)
        return Existing ? -1 : FTopIndex;
    if (Row >= Count())
        return Existing ? -1 : Count();
    return Row;
}

void TCustomListBox::SelectByUser(int Index, TShiftState Shift)
{
    if (Index < 0 || Index >= Count())
        return;
    if (FMultiSelect)
    {
        // The run from FAnchor to Index replaces the selection. FAnchor stays put, so the next
        // Shift click stretches from the same row.
        if (Shift.Contains(ssShift) && FAnchor >= 0)
        {
            std::fill(FSelected.begin(), FSelected.end(), false);
            for (int I = std::min(FAnchor, Index); I <= std::max(FAnchor, Index); ++I)
                FSelected[static_cast<size_t>(I)] = true;
        }
        else if (Shift.Contains(ssCtrl))
        {
            FSelected[static_cast<size_t>(Index)] = !FSelected[static_cast<size_t>(Index)];
            FAnchor = Index;
        }
        else
        {
            std::fill(FSelected.begin(), FSelected.end(), false);
            FSelected[static_cast<size_t>(Index)] = true;
            FAnchor = Index;
        }
        FItemIndex = Index;
        MakeVisible(Index);
        Invalidate();
    }
    else
    {
        // Choosing the current row again raises no Click here, unlike in multiple selection.
        if (Index == FItemIndex)
            return;
        SetItemIndex(Index);
    }
    Click();
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // Key is passed by reference, so the switch sees whatever the inherited handler leaves in it.
    TCustomControl::KeyDown(Key, Shift);
    int Target = -2;
    const int Current = std::max(FItemIndex, 0);
    switch (Key)
    {
    case VK_UP:
        Target = FItemIndex < 0 ? 0 : FItemIndex - 1;
        break;
    case VK_DOWN:
        Target = FItemIndex < 0 ? 0 : FItemIndex + 1;
        break;
    case VK_PRIOR:
        // One row less than a page, so a step from the top visible row lands on the bottom one.
        Target = Current - (VisibleRows() - 1);
        break;
    case VK_NEXT:
        Target = Current + (VisibleRows() - 1);
        break;
    case VK_HOME:
        Target = 0;
        break;
    case VK_END:
        Target = Count() - 1;
        break;
    default:
        return;
    }
    Key = 0;
    if (Count() == 0)
        return;
    SelectByUser(std::clamp(Target, 0, Count() - 1), Shift);
}

void TCustomListBox::ScrollByMouse(int Y)
{
    const int Track = std::max(1, Height() - 4);
    // Centres the view on the pointer's share of the list. With 100 items, a track of 93, 7
    // visible rows and Y = 48: 46 * 100 / 93 = 49, less 3, gives top row 46.
    SetTopIndex((Y - 2) * Count() / Track - VisibleRows() / 2);
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (CanFocus() && !Focused())
            SetFocus();
        if (NeedsScrollBar() && X >= Width() - 2 - ScrollBarWidth())
        {
            FScrollDrag = true;
            ScrollByMouse(Y);
        }
        else
        {
            FScrollDrag = false;
            // A click below the last row gives -1, which SelectByUser ignores, so the selection
            // stays.
            SelectByUser(ItemAtPos(TPoint(X, Y), true), Shift);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    if (MouseCapture() && Shift.Contains(ssLeft))
    {
        if (FScrollDrag)
            ScrollByMouse(Y);
        else if (!FMultiSelect)
        {
            // With Existing false, a drag below the rows gives Count and is clamped to the last
            // one. The upper bound is held at 0 because std::clamp needs ordered bounds even for
            // an empty list.
            const int Index = std::clamp(ItemAtPos(TPoint(X, Y), false), 0, std::max(0, Count() - 1));
            if (Count() > 0)
                SelectByUser(Index, Shift);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    SetTopIndex(FTopIndex - WheelDelta / 120 * 3);
    return true;
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // OnDrawItem is not called in the lbStandard style, even when it is assigned.
    if (FStyle != lbStandard && OnDrawItem)
    {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    C->Brush()->SetStyle(bsClear);
    TRect R(Rect.left + 2, Rect.top, Rect.right, Rect.bottom);
    C->TextRect(R, FItems->Strings(Index), TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix, tfEndEllipsis});
}

void TCustomListBox::PaintScrollBar()
{
    TCanvas* C = Canvas();
    const TRect Track(Width() - 2 - ScrollBarWidth(), 2, Width() - 2, Height() - 2);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(cl3DLight);
    C->FillRect(Track);
    const int Total = std::max(1, Count());
    const int ThumbTop = Track.top + Track.Height() * FTopIndex / Total;
    // At least 8 pixels, so that the thumb of a long list can still be seen.
    const int ThumbHeight = std::max(8, Track.Height() * VisibleRows() / Total);
    TRect Thumb(Track.left, ThumbTop, Track.right, std::min(Track.bottom, ThumbTop + ThumbHeight));
    vcl_stdctrls::DrawButtonFace(C, Thumb, clBtnFace, false);
}

void TCustomListBox::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    vcl_stdctrls::DrawSunkenBox(C, R, Color());
    // One row more than fits, so a partly visible last row is painted too, cut at the border
    // below.
    const int Last = std::min(Count(), FTopIndex + VisibleRows() + 1);
    for (int I = FTopIndex; I < Last; ++I)
    {
        TRect Item = ItemRect(I);
        Item.bottom = std::min(Item.bottom, Height() - 2);
        if (Item.IsEmpty())
            break;
        TOwnerDrawState State;
        const bool IsSelected = Selected(I);
        if (IsSelected)
            State << odSelected;
        if (I == FItemIndex && Focused())
            State << odFocused;
        if (!Enabled())
            State << odDisabled;
        // Set up afresh for each row, since drawing the previous one may have changed brush and
        // font.
        vcl_stdctrls::PrepareCanvas(C, this, IsSelected ? clHighlight : Color());
        C->Font()->SetColor(IsSelected ? clHighlightText : vcl_stdctrls::TextColor(this));
        DrawItem(I, Item, State);
        if (State.Contains(odFocused))
        {
            // The default DrawItem leaves the brush clear.
            C->Brush()->SetStyle(bsSolid);
            C->DrawFocusRect(Item);
        }
    }
    if (NeedsScrollBar())
        PaintScrollBar();
}
