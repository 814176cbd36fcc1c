#pragma once
// The column header of a list view's report view: a child window across the top of the view
// that shows the column captions, reports a click on a column and lets the user drag a column's
// right edge to change its width.

#include "vcl/TCustomControl.h"

class TCustomListView;

class TListViewHeader : public TCustomControl
{
public:
    explicit TListViewHeader(TCustomListView* AListView);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The column whose right edge lies within 3 pixels of X, or -1.
    int EdgeAt(int X) const;
    int ColumnAt(int X) const;

    TCustomListView* FListView;
    int FSizing = -1;
    int FSizingStart = 0;
    int FSizingWidth = 0;
    int FPressed = -1;
};
