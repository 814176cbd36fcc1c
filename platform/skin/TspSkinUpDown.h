#pragma once
// A skinned up-down (record kind "updown", record "vupdown" unless SkinDataName says otherwise):
// the class-library up-down (Min, Max, Position, Increment, Wrap, Orientation, Associate, arrow
// keys, OnClick, OnChanging, OnChange) with its two buttons drawn from the record's pictures,
// the pressed picture while a button is held, the active one while the mouse is over it. With
// UseSkinSize a vertical up-down is as wide as the record's button pictures, a horizontal one as
// high. SkinUpDownName names a button record (kind "button") for a skin whose up-down record gives
// no button pictures, or that has no up-down record: each button is then that record's normal,
// active or pressed picture fitted to the button, with an arrow on it.

#include "skin/TspDataSkinUpDownControl.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TUpDown.h"

class TspSkinUpDown : public TspSkinnedControl<TUpDown, TspDataSkinUpDownControl>
{
public:
    explicit TspSkinUpDown(TComponent* AOwner);

    void CalcSize(int& W, int& H) override;

    // The button record the buttons are drawn from when the up-down's own record has no button
    // pictures (empty: none).
    const String& SkinUpDownName() const { return FSkinUpDownName; }
    void SetSkinUpDownName(const String& Value);

protected:
    void Paint() override;
    // The button at a point (a TUDBtnType), -1 for none.
    int HotAt(int X, int Y) override;
    int NoHot() const override { return -1; }

private:
    // Draws the buttons from the button record; false when there is none to draw from.
    bool PaintFromButtonRecord();

    String FSkinUpDownName;
};
