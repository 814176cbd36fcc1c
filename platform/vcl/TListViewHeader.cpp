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
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    C->Font()->Assign(Font());
    C->Font()->SetColor(clBtnText);
    int Left = -FListView->ScrollX();
    for (int i = 0; i < FListView->Columns()->Count(); ++i)
    {
        TListColumn* Column = FListView->Columns()->Items(i);
        const TRect Cell(Left, 0, Left + Column->Width(), R.bottom);
        TRect Text(Cell.left + 6, Cell.top, Cell.right - 6, Cell.bottom);
        if (i == FPressed)
            Text.left += 1, Text.top += 1;
        TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
        if (Column->Alignment() == taRightJustify)
            Format << tfRight;
        else if (Column->Alignment() == taCenter)
            Format << tfCenter;
        C->Brush()->SetStyle(bsClear);
        if (Text.right > Text.left)
            C->TextRect(Text, Column->Caption(), Format);
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(Cell.right - 1, 2);
        C->LineTo(Cell.right - 1, Cell.bottom - 2);
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(Cell.right, 2);
        C->LineTo(Cell.right, Cell.bottom - 2);
        Left = Cell.right;
    }
    C->Pen()->SetColor(clBtnShadow);
    C->MoveTo(R.left, R.bottom - 1);
    C->LineTo(R.right, R.bottom - 1);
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
    if (FSizing >= 0 && FSizing < FListView->Columns()->Count())
        FListView->Columns()->Items(FSizing)->SetWidth(FSizingWidth + X - FSizingStart);
    SetCursor(FSizing >= 0 || EdgeAt(X) >= 0 ? crSizeWE : crDefault);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TListViewHeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        const int Pressed = FPressed;
        FPressed = -1;
        FSizing = -1;
        Invalidate();
        if (Pressed >= 0 && Pressed == ColumnAt(X) && Pressed < FListView->Columns()->Count())
            FListView->ColClick(FListView->Columns()->Items(Pressed));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
