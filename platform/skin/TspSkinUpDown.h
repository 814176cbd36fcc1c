#pragma once
// A skinned up-down (record kind "updown", record "vupdown" unless SkinDataName says otherwise):
// the class-library up-down (Min, Max, Position, Increment, Wrap, Orientation, Associate, arrow
// keys, OnClick, OnChanging, OnChange) with its two buttons drawn from the record's pictures,
// the pressed picture while a button is held.

#include "skin/TspDataSkinUpDownControl.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TUpDown.h"

class TspSkinUpDown : public TspSkinnedControl<TUpDown, TspDataSkinUpDownControl>
{
public:
    explicit TspSkinUpDown(TComponent* AOwner);

protected:
    void Paint() override;
};
