#pragma once
// The common base of a track line and a group header line: the expanded and header-highlight
// flags, the update bracket, the index in the container's list, the head indent and the
// height-change notification the container listens to.

#include "timeline/TQELDrawItem3.h"

class TQELBaseLine3;
using TQELChangeHeightEvent = TClosure<void(TObject* Sender, TQELBaseLine3* Line, long Height)>;

class TQELBaseLine3 : public TQELDrawItem3
{
public:
    TQELBaseLine3() = default;

    // Group expanded / line shown in an expanded group.
    bool Expanded = true;
    // The head area is highlighted (while lines or groups are dragged over it).
    bool HeaderSelected = false;
    // 1 between BeginUpdate and EndUpdate.
    int Updating = 0;
    // Index in the container's list of all lines and groups.
    int GlobalIndex = -1;
    // Horizontal shift added by GetItemRect (the indent of a line inside a group).
    int OffsetX = 0;
    TQELChangeHeightEvent OnChangeHeight;

    int GetHeight() override;
    int HitTest(TPoint Point, TQELDrawItem3* Item) override;
    void Zoom() override;
    // Right button: state 2, any other: 7; answers -1 (no clip).
    int MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept) override;
    // DrawRect moved right by OffsetX and down by the container's top.
    TRect GetItemRect(bool Whole) override;

    virtual void SetHeight(int Value) = 0;
    virtual void SetParagraph(int Value);
    virtual void ExpandCollapse(bool Expand) = 0;
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Width of the head area of this kind of line.
    virtual int WidthHead() = 0;
    // Asks the line container the row lies in to scroll it into view.
    void MakeVisible();
};
