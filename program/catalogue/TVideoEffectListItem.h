#pragma once
// An item of the video-effect catalogue: its effect id, the "Credits" parameter, and the preview
// rendered by the view's image-transform object at the item's progress (time = progress x 100,
// wrapping to 0 above 2.3 while hovered).

#include "catalogue/TDynamicListItem.h"

#include <string>

class TVideoEffectListItem : public TDynamicListItem
{
public:
    explicit TVideoEffectListItem(TListItems* AOwner) : TDynamicListItem(AOwner) {}

    long EffectID() const { return FEffectID; }
    // Stores and re-renders, also for the same value.
    void SetEffectID(long Value);
    long Param() const { return FParam; }
    void SetParam(long Value);

    // +0.01; above 2.3 back to 0; UpdateImage.
    void UpdateProgress() override;
    // Renders the preview into the item's picture; no picture when any step fails.
    void UpdateImage() override;

private:
    long FEffectID = -1;
    long FParam = -1;
};
