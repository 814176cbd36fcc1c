/*
 * Keeps an item's link to its collection in step with the collection's list. Construction,
 * destruction and moves between collections go through SetCollection, which leaves the old
 * collection before joining the new one; FCollection itself is set by the collection's InsertItem
 * and RemoveItem.
 */
#include "vcl/TCollectionItem.h"

#include "vcl/EListError.h"
#include "vcl/TCollection.h"

#include <algorithm>

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (FCollection == Value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& Items = FCollection->FItems;
    return static_cast<int>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    const int Current = Index();
    if (Current < 0 || Current == Value)
        return;
    auto& Items = FCollection->FItems;
    if (Value < 0 || Value >= static_cast<int>(Items.size()))
        throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
    Items.erase(Items.begin() + Current);
    // Value is the position after the erase: moving A from 0 to 2 in A, B, C gives B, C, A.
    Items.insert(Items.begin() + Value, this);
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner()
{
    return FCollection;
}

void TCollectionItem::Changed(bool AllItems)
{
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}
