#include "vcl/TListItems.h"

#include "vcl/EListError.h"
#include "vcl/TCustomListView.h"
#include "vcl/TListItem.h"

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

TListItem* TListItems::Add()
{
    return Insert(Count());
}

TListItem* TListItems::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    std::unique_ptr<TListItem> Item(FOwner->CreateListItem());
    TListItem* Result = Item.get();
    FItems.insert(FItems.begin() + Index, std::move(Item));
    // An item added at the end takes the next number; one inserted before others renumbers them
    // when an index is next asked for. Long lists are filled from the end without renumbering.
    if (Index == Count() - 1)
        Result->FIndex = Index;
    else
        FNumbered = false;
    FOwner->ItemInserted(Result);
    return Result;
}

void TListItems::Delete(int Index)
{
    TListItem* Item = this->Item(Index);
    // The view (and its OnDeletion) sees the item while it is still in the list.
    FOwner->ItemDeleting(Item);
    const int At = IndexOf(Item);
    if (At < 0)
        return;
    std::unique_ptr<TListItem> Gone = std::move(FItems[static_cast<size_t>(At)]);
    FItems.erase(FItems.begin() + At);
    // Taking the last item leaves the others' numbers as they were (a list is cleared from its end).
    if (At != Count())
        FNumbered = false;
    FOwner->ItemsChanged();
}

void TListItems::Clear()
{
    BeginUpdate();
    try
    {
        while (Count() > 0)
            Delete(Count() - 1);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TListItems::IndexOf(const TListItem* Value) const
{
    if (!FNumbered)
        Renumber();
    if (!Value || Value->FOwner != this)
        return -1;
    const int Index = Value->FIndex;
    if (Index >= 0 && Index < Count() && FItems[static_cast<size_t>(Index)].get() == Value)
        return Index;
    return -1;
}

void TListItems::Renumber() const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
    FNumbered = true;
}

void TListItems::BeginUpdate()
{
    ++FUpdateCount;
}

void TListItems::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FOwner->ItemsChanged();
}

void TListItems::Assign(TPersistent* Source)
{
    if (auto* Other = dynamic_cast<TListItems*>(Source))
    {
        BeginUpdate();
        try
        {
            Clear();
            for (int i = 0; i < Other->Count(); ++i)
                Add()->Assign(Other->Item(i));
        }
        catch (...)
        {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}
