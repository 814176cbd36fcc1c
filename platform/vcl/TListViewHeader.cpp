/*
 * Draws the header by way of the list view and turns left-button input into a column resize or a
 * column click. A press near a column's right edge starts a drag, and any other press marks the
 * column under it if the view allows column clicks. Moves apply the drag, and the release ends
 * both states.
 */
#include "vcl/TListViewHeader.h"

#include "vcl/TCanvas.h"
#include "vcl/TCustomListView.h"
#include "vcl/TFont.h"
#include "vcl/TListColumns.h"

TListViewHeader::TListViewHeader(TCustomListView* AListView) : TCustomControl(AListView), FListView(AListView)
{
    SetColor(clBtnFace);
    SetControlStyle(ControlStyle() >> csDoubleClicks);
}

// With unscrolled widths of 100 and 50 the edges lie at 100 and 150, so X from 97 to 103 gives
// column 0. Where edges crowd together, the leftmost wins.
int TListViewHeader::EdgeAt(int X) const
{
    int Right = -FListView->ScrollX();
    for (int i = 0; i < FListView->Columns()->Count(); ++i)
    {
        Right += FListView->Columns()->Items(i)->Width();
        if (X >= Right - 3 && X <= Right + 3)
            return i;
    }
    return -1;
}

// The ranges are half open, so a pixel on a shared boundary belongs to the right-hand column.
int TListViewHeader::ColumnAt(int X) const
{
    int Left = -FListView->ScrollX();
    for (int i = 0; i < FListView->Columns()->Count(); ++i)
    {
        const int Right = Left + FListView->Columns()->Items(i)->Width();
        if (X >= Left && X < Right)
            return i;
        Left = Right;
    }
    return -1;
}

void TListViewHeader::Paint()
{
    FListView->PaintHeader(Canvas(), ClientRect(), FPressed);
}

void TListViewHeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        FSizing = EdgeAt(X);
        if (FSizing >= 0)
        {
            FSizingStart = X;
            FSizingWidth = FListView->Columns()->Items(FSizing)->Width();
        }
        else if (FListView->ColumnClick())
        {
            FPressed = ColumnAt(X);
            Invalidate();
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListViewHeader::MouseMove(TShiftState Shift, int X, int Y)
{
    // The width is worked out from the press, not from the last move: pressed at 100 on an 80 wide
    // column, a move to 130 gives 110. The count is checked again because columns may have gone
    // during the drag.
    if (FSizing >= 0 && FSizing < FListView->Columns()->Count())
        FListView->Columns()->Items(FSizing)->SetWidth(FSizingWidth + X - FSizingStart);
    SetCursor(FSizing >= 0 || EdgeAt(X) >= 0 ? crSizeWE : crDefault);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TListViewHeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        // The pressed column is saved and the state reset before ColClick, so code run by the
        // click finds the header idle.
        const int Pressed = FPressed;
        FPressed = -1;
        FSizing = -1;
        Invalidate();
        if (Pressed >= 0 && Pressed == ColumnAt(X) && Pressed < FListView->Columns()->Count())
            FListView->ColClick(FListView->Columns()->Items(Pressed));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
