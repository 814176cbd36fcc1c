#pragma once
// The graphic panel's items, in painting order (later items cover earlier ones and win hit
// tests). The collection registers a link of its own with every item and passes what the items
// report on to the links registered with it (the panel's): an item added, changed or leaving,
// the whole collection changed, an item's image lists replaced.

#include "controls/TQELGraphicControl.h"
#include "controls/TQELLink.h"
#include "vcl/TOwnedCollection.h"

#include <memory>
#include <vector>

class TQELGraphicControls : public TOwnedCollection
{
public:
    explicit TQELGraphicControls(TPersistent* AOwner);
    ~TQELGraphicControls() override;

    // A new item at the end, announced to the registered links (laAdded).
    TQELGraphicControl* Add();
    TQELGraphicControl* GetGraphicControl(int Index) const;

    void FreeItemsNotification(TQELLink* Link);
    void RemoveFreeItemsNotification(TQELLink* Link);

protected:
    virtual void Added(TQELGraphicControl* Item);
    // Additions are announced by Add (an item leaving announces itself, laDeleting).
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
    void Update(TCollectionItem* Item) override;

private:
    void ItemChanged(TQELLink* Link);
    void Broadcast(TQELGraphicControl* Item, TQELLinkAction Action, TCustomImageList* Old = nullptr,
                   TCustomImageList* New = nullptr);

    std::unique_ptr<TQELLink> FLink;
    std::vector<TQELLink*> FLinks;
};
