/*
 * Holds the items in order and reports their changes. Add calls the item factory, whose item
 * registers itself through InsertItem; the cnAdded notice waits until the factory has returned.
 * Removal goes through RemoveItem, which detaches the item. FUpdateCount holds back Update, so
 * BeginUpdate and EndUpdate must be paired on exceptions too, as Clear and Assign do.
 */
#include "vcl/TCollection.h"

#include "vcl/EConvertError.h"
#include "vcl/EListError.h"
#include "vcl/TCollectionItem.h"

#include <algorithm>

TCollection::TCollection(TCollectionItemClass AItemClass) : FItemClass(std::move(AItemClass)) {}

TCollection::~TCollection()
{
    FUpdateCount = 1; // no change notices while going away
    // Each item's destructor calls RemoveItem, which erases it from FItems; that is what ends the
    // loop.
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::Add()
{
    // The item joins while it is being built; it is announced once it is complete.
    FAdding = true;
    TCollectionItem* Item = nullptr;
    try
    {
        Item = FItemClass(this);
    }
    catch (...)
    {
        // Reset on failure too, or an item that joins later through SetCollection would go
        // unannounced.
        FAdding = false;
        throw;
    }
    FAdding = false;
    Added(Item);
    return Item;
}

TCollectionItem* TCollection::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    TCollectionItem* Item = Add();
    // The item is appended first and then moved, so Notify gets cnAdded while it is still last.
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int Index)
{
    TCollectionItem* Item = Items(Index);
    Notify(Item, cnDeleting);
    // Take the item out while it is still whole, so that Notify sees its own class.
    RemoveItem(Item);
    // RemoveItem has cleared the item's FCollection, so its destructor does not remove it a second
    // time.
    delete Item;
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    try
    {
        while (!FItems.empty())
            Delete(Count() - 1);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<std::size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (TCollectionItem* Item : FItems)
        if (Item->FID == ID)
            return Item;
    return nullptr;
}

void TCollection::Assign(TPersistent* Source)
{
    auto* Other = dynamic_cast<TCollection*>(Source);
    if (!Other)
    {
        TPersistent::Assign(Source);
        return;
    }
    // Clearing would empty the source before it could be copied.
    if (Other == this)
        return;
    BeginUpdate();
    try
    {
        Clear();
        for (TCollectionItem* Item : Other->FItems)
            Add()->Assign(Item);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // Numbers are not given back: after 0, 1 and 2 are added and 1 is deleted, the next item gets
    // 3.
    Item->FID = FNextID++;
    if (!FAdding)
        Added(Item);
}

void TCollection::Added(TCollectionItem* Item)
{
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    // Sent while the item is still in the list and linked, so a handler can still ask for its
    // index.
    Notify(Item, cnExtracting);
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It != FItems.end())
        FItems.erase(It);
    Item->FCollection = nullptr;
    Changed();
}
