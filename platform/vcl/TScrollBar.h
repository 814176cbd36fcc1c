#pragma once
// A scroll bar: arrow buttons step by SmallChange, a click on the track pages by LargeChange,
// the thumb (PageSize long, in units) can be dragged. Each user step calls OnScroll (which may
// change the position it is given) and then moves Position; every change fires OnChange.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TScrollBar : public TCustomControl
{
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int Position() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    void SetParams(int APosition, int AMin, int AMax);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value) { FSmallChange = Value; }
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value) { FLargeChange = Value; }

    // The thumb's rectangle in client coordinates.
    TRect ThumbRect() const;

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    // A step by the user: OnScroll, then the position.
    void DoScroll(TScrollCode Code, int Pos);
    // The length of each arrow button along the bar.
    virtual int ButtonSize() const;
    // Whether the thumb is being dragged.
    bool Dragging() const { return FDragging; }

private:
    int TrackLength() const;
    int MaxPosition() const;

    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    bool FDragging = false;
    int FDragOffset = 0;
};
