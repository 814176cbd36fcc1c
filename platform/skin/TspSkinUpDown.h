#pragma once
// A skinned up-down (record kind "updown", record "vupdown" unless SkinDataName says otherwise):
// the class-library up-down (Min, Max, Position, Increment, Wrap, Orientation, Associate, arrow
// keys, OnClick, OnChanging, OnChange) with its two buttons drawn from the record's pictures,
// the pressed picture while a button is held, the active one while the mouse is over it. With
// UseSkinSize a vertical up-down is as wide as the record's button pictures, a horizontal one as
// high.

#include "skin/TspDataSkinUpDownControl.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TUpDown.h"

class TspSkinUpDown : public TspSkinnedControl<TUpDown, TspDataSkinUpDownControl>
{
public:
    explicit TspSkinUpDown(TComponent* AOwner);

    void CalcSize(int& W, int& H) override;

protected:
    void Paint() override;
    // The button at a point (a TUDBtnType), -1 for none.
    int HotAt(int X, int Y) override;
    int NoHot() const override { return -1; }
};
