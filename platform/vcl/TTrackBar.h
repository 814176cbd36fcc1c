#pragma once
// A slider between Min and Max: the thumb follows a mouse drag (or jumps by PageSize on a click
// beside it), the arrows move it by LineSize, PgUp/PgDn by PageSize, Home/End to the ends.
// Every change of Position, from code or the user, fires OnChange. Ticks every Frequency units.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TTrackBar : public TCustomControl
{
public:
    explicit TTrackBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value) { FLineSize = Value; }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value) { FPageSize = Value; }
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);

    // The thumb's rectangle and the position a client point along the track stands for.
    TRect ThumbRect() const;
    int PositionAt(int X, int Y) const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void Changed();

private:
    // Track start and length in pixels along the orientation.
    int TrackStart() const { return 11; }
    int TrackLength() const;
    int PixelOf(int Pos) const;

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FFrequency = 1;
    int FLineSize = 1;
    int FPageSize = 2;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickStyle FTickStyle = tsAuto;
    bool FDragging = false;
    int FDragOffset = 0;
};
