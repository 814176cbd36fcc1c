#pragma once
// A skinned float spin edit (record kind "spinedit", record "spinedit" unless SkinDataName says
// otherwise): the class-library spin edit (Value, MinValue, MaxValue, Increment, Decimal,
// EditorEnabled, arrow keys and buttons); the box and text from the record, the two buttons from
// the up-down record the spin record names ("UpDownName"), pressed pictures while held, active
// ones while the mouse is over them.

#include "skin/TspDataSkinSpinEditControl.h"
#include "skin/TspSkinEditControl.h"
#include "vcl/TFloatSpinEdit.h"

class TspSkinSpinEdit : public TspSkinEditControl<TFloatSpinEdit, TspDataSkinSpinEditControl>
{
public:
    explicit TspSkinSpinEdit(TComponent* AOwner);

protected:
    void Paint() override;
    // The button at a point: 1 upper, -1 lower, 0 none.
    int HotAt(int X, int Y) override;
};
