#pragma once
// A skinned scroll bar (record kind "scrollbar", record "hscrollbar" unless SkinDataName says
// otherwise): the class-library scroll bar (Kind, Min, Max, Position, PageSize, SmallChange,
// LargeChange, arrows, paging, thumb dragging, keys, OnScroll, OnChange) drawn from the record:
// the bar from "skinrect", the arrow buttons from their pictures (normal, pressed while held),
// each as long as its picture along the bar, and the thumb from its picture with the ends given
// by its two offsets kept and the middle stretched (pressed picture while dragged); the arrow or
// thumb under the mouse shows its active picture. With UseSkinSize the bar is as thick as the
// record's "skinrect" (height of a horizontal bar, width of a vertical one).

#include "skin/TspDataSkinScrollBarControl.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TScrollBar.h"

class TspSkinScrollBar : public TspSkinnedControl<TScrollBar, TspDataSkinScrollBarControl>
{
public:
    explicit TspSkinScrollBar(TComponent* AOwner);

    void CalcSize(int& W, int& H) override;

protected:
    void Paint() override;
    int ButtonSize() const override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int HotAt(int X, int Y) override { return PartAt(X, Y); }

private:
    void PaintSkin(TCanvas* C, const TspDataSkinScrollBarControl& Record, const TspSkinPicture& Picture);
    // The part at a client point: -1 the first arrow, 1 the last, 2 the thumb, 0 the track.
    int PartAt(int X, int Y) const;

    // The arrow button held down: -1 the first, 1 the last, 0 none.
    int FPressedButton = 0;
};
