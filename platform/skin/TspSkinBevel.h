#pragma once
// A skinned bevel (record kind "bevel", record "bevel" unless SkinDataName says otherwise): the
// class-library bevel's shapes drawn in the record's dark and light colours (swapped for a
// raised bevel). With UseSkinSize a line takes the thickness of the record's "skinrect" when it
// has one (height of a top or bottom line, width of a left or right one).

#include "skin/TspDataSkinBevel.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TBevel.h"

class TspSkinBevel : public TspSkinnedControl<TBevel, TspDataSkinBevel>
{
public:
    explicit TspSkinBevel(TComponent* AOwner);

    void CalcSize(int& W, int& H) override;

protected:
    void GetBevelColors(TColor& Dark, TColor& Light) const override;
};
