#pragma once
// The record through which the graphic panel's item collection reports changes: an item added,
// changed or about to be deleted, the whole collection changed (no item), or an item's image
// lists replaced (with the lists before and after). Owned by whoever registers it.

#include "vcl/Closure.h"

#include <cstdint>

class TCustomImageList;
class TQELGraphicControl;
struct TQELLink;

enum TQELLinkAction : std::uint8_t
{
    laAdded = 0,
    // An item is leaving the collection: whoever keeps a reference to it forgets it now.
    laDeleting = 1,
    laChanged = 2,
    laImagesChanged = 3,
};

using TQELLinkNotifyEvent = TClosure<void(TQELLink* Link)>;

struct TQELLink
{
    TQELLinkNotifyEvent OnNotify;
    TQELGraphicControl* Item = nullptr;
    TQELLinkAction Action = laChanged;
    TCustomImageList* OldImages = nullptr;
    TCustomImageList* NewImages = nullptr;

    void Notify(TQELGraphicControl* AItem, TQELLinkAction AAction, TCustomImageList* AOld = nullptr,
                TCustomImageList* ANew = nullptr)
    {
        Item = AItem;
        Action = AAction;
        OldImages = AOld;
        NewImages = ANew;
        if (OnNotify)
            OnNotify(this);
    }
};
