#pragma once
// A skinned track bar: the "trackbar" record gives the track picture (normal, active while the
// mouse is over it, disabled), the area the thumb runs in (it grows with the track bar) and the
// thumb in three states. Pressing the mouse on the track moves the thumb there and dragging it
// follows the mouse; the arrow keys step by one, Home and End go to the ends. OnChange follows
// every change of Position, which stays within Min..Max.

#include "skin/TspSkinCustomControl.h"

class TspDataSkinTrackBarControl;

class TspSkinTrackBar : public TspSkinCustomControl
{
public:
    explicit TspSkinTrackBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);

    // Where the thumb lies in the control.
    TRect ThumbRect() const;

    void CalcSize(int& W, int& H) override;

    TNotifyEvent OnChange;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    bool IsVertical() const;
    TSize ThumbSize() const;
    // The range of thumb centres along the track, in control pixels.
    void TrackSpan(int& First, int& Last) const;
    int PositionAt(int X, int Y) const;

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    bool FVertical = false;
    bool FDragging = false;
};
