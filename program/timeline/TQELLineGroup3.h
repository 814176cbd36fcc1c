#pragma once
// The header row of a group of timeline lines: an expand/collapse box and a caption. In the
// container's list a group is followed by its LineCount lines, which it finds by position; every
// change of layout it asks for (height, expand, collapse) is carried out by the container through
// the callbacks the container installs.

#include "timeline/TQELBaseLine3.h"

class TQELLine3;
class TQELLineGroup3;

using TQELGroupEvent = TClosure<void(TQELLineGroup3* Group)>;
using TQELCollapseExpandEvent = TClosure<void(int GlobalIndex, bool Expand)>;
using TQELDeleteLineEvent = TClosure<void(int Index)>;

class TQELLineGroup3 : public TQELBaseLine3
{
public:
    TQELLineGroup3();

    // Hit-test answers of a group row.
    static constexpr int HitBox = 5;
    static constexpr int HitHead = 4;
    static constexpr int HitRow = 6;

    bool HideLineIfHideGroup = true;
    int LineCount = 0;
    // The expand box inside the row, recomputed at every drawing.
    TRect ExpandBox{0, 0, 0, 0};
    // Installed by the container; the group itself never calls it.
    TQELGroupEvent OnEnableGroup;
    TQELCollapseExpandEvent OnCollapseExpand;
    // Installed by the container; the group itself never calls it.
    TQELDeleteLineEvent OnDeleteLine;

    void SelectHeader(bool Value);
    // The I-th line after the group in the container's list, null out of range.
    TQELLine3* GetLine(int I) const;
    void SetHideLineIfHideGroup(bool Value);
    // Called by the container.
    void SetLineCount(int N);

    void SetEnabled(bool Value) override;
    // 5 in the expand box, 4 left of x 25, else 6.
    int HitTest(TPoint Point, TQELDrawItem3* Item) override;
    int MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept) override;
    TRect GetRectForPaint() override;
    void DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics) override;
    void DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics* Graphics, TRect Rect) override;
    void SetHeight(int Value) override;
    void ExpandCollapse(bool Expand) override;
    int WidthHead() override;

protected:
    bool IsSkinRecordOfKind(const TspDataSkinControl* Record) const override;
};
