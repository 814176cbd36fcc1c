/*
 * Passes on to the registered links what happens to the graphic items. An item made by Add is
 * given the collection's own FLink; what it reports there reaches ItemChanged, which hands it to
 * Broadcast. Additions and updates go to Broadcast directly. The links in FLinks are not owned, so
 * one has to be taken out before it is destroyed.
 */
#include "controls/TQELGraphicControls.h"

#include <algorithm>

TQELGraphicControls::TQELGraphicControls(TPersistent* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TQELGraphicControl>()), FLink(std::make_unique<TQELLink>())
{
    FLink->OnNotify = Bind(this, &TQELGraphicControls::ItemChanged);
}

TQELGraphicControls::~TQELGraphicControls()
{
    // FLink is destroyed with this class's members, before the base destructor runs, so items
    // still there have to drop their pointer to it now.
    for (int I = 0; I < Count(); ++I)
        GetGraphicControl(I)->RemoveFreeItemsNotification(FLink.get());
    FLinks.clear();
}

TQELGraphicControl* TQELGraphicControls::Add()
{
    auto* Item = static_cast<TQELGraphicControl*>(TOwnedCollection::Add());
    Added(Item);
    return Item;
}

TQELGraphicControl* TQELGraphicControls::GetGraphicControl(int Index) const
{
    return static_cast<TQELGraphicControl*>(Items(Index));
}

void TQELGraphicControls::Added(TQELGraphicControl* Item)
{
    Item->FreeItemsNotification(FLink.get());
    Broadcast(Item, laAdded);
}

void TQELGraphicControls::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    if (Action == cnAdded)
        return;
    TOwnedCollection::Notify(Item, Action);
}

void TQELGraphicControls::Update(TCollectionItem* Item)
{
    TOwnedCollection::Update(Item);
    // A null Item, for the whole collection, stays null through the cast.
    Broadcast(static_cast<TQELGraphicControl*>(Item), laChanged);
}

void TQELGraphicControls::ItemChanged(TQELLink* Link)
{
    Broadcast(Link->Item, Link->Action, Link->OldImages, Link->NewImages);
}

// Loops over a copy, so registering or removing links meanwhile does not upset it. A link removed
// before its turn is skipped, and one registered meanwhile first hears of the next change.
void TQELGraphicControls::Broadcast(TQELGraphicControl* Item, TQELLinkAction Action, TCustomImageList* Old,
                                    TCustomImageList* New)
{
    // A link may unregister itself while it is told.
    for (TQELLink* Link : std::vector<TQELLink*>(FLinks))
        if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end())
            Link->Notify(Item, Action, Old, New);
}

void TQELGraphicControls::FreeItemsNotification(TQELLink* Link)
{
    if (Link && std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end())
        FLinks.push_back(Link);
}

void TQELGraphicControls::RemoveFreeItemsNotification(TQELLink* Link)
{
    std::erase(FLinks, Link);
}
