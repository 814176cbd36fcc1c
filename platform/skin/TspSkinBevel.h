#pragma once
// A skinned bevel (record kind "bevel", record "bevel" unless SkinDataName says otherwise): the
// class-library bevel's shapes drawn in the record's dark and light colours (swapped for a
// raised bevel).

#include "skin/TspDataSkinBevel.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TBevel.h"

class TspSkinBevel : public TspSkinnedControl<TBevel, TspDataSkinBevel>
{
public:
    explicit TspSkinBevel(TComponent* AOwner);

protected:
    void GetBevelColors(TColor& Dark, TColor& Light) const override;
};
