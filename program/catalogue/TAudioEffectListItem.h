#pragma once
// An item of the audio-effect catalogue: its effect id, which picks its icon.

#include "catalogue/TStaticListItem.h"

class TAudioEffectListItem : public TStaticListItem
{
public:
    explicit TAudioEffectListItem(TListItems* AOwner) : TStaticListItem(AOwner) {}

    long EffectID() const { return FEffectID; }
    // Stores only.
    void SetEffectID(long Value) { FEffectID = Value; }
    // Icon view: large image id - 900 centred; other views: small image 0 (ids from 900).
    void DrawIcon(TCanvas* Canvas, const TRect& Rect) override;

private:
    long FEffectID = -1;
};
