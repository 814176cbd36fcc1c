/*
 * Stores untyped pointers in a vector and tells descendants about them through the virtual Notify.
 * The list does not free what the pointers refer to. Notify is called after the vector has
 * changed, so an override sees the new state; null entries added, deleted or replaced are not
 * reported.
 */
#include "vcl/TList.h"

#include "vcl/EListError.h"

#include <algorithm>

TList::~TList()
{
    // An override of Notify is no longer reached from this destructor, so a descendant that relies
    // on lnDeleted must call Clear in its own.
    Clear();
}

void TList::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TList::Add(void* Item)
{
    FList.push_back(Item);
    if (Item)
        Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FList.insert(FList.begin() + Index, Item);
    if (Item)
        Notify(Item, lnAdded);
}

void TList::Delete(int Index)
{
    Check(Index);
    void* Item = FList[static_cast<std::size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (Item)
        Notify(Item, lnDeleted);
}

int TList::Remove(void* Item)
{
    const int Index = IndexOf(Item);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

void* TList::Extract(void* Item)
{
    const int Index = IndexOf(Item);
    if (Index < 0)
        return nullptr;
    FList.erase(FList.begin() + Index);
    Notify(Item, lnExtracted);
    return Item;
}

void TList::Clear()
{
    // Goes through Delete from the end, so each item is reported and no entries have to be
    // shifted.
    while (!FList.empty())
        Delete(Count() - 1);
    FList.shrink_to_fit();
}

int TList::IndexOf(void* Item) const
{
    const auto It = std::find(FList.begin(), FList.end(), Item);
    return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    Check(Index1);
    Check(Index2);
    std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    Check(CurIndex);
    Check(NewIndex);
    // NewIndex is the final position, counted after the removal: moving 0 to 2 in A B C D gives B
    // C A D.
    void* Item = FList[static_cast<std::size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, Item);
}

void TList::Pack()
{
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(TListSortCompare Compare)
{
    // Equal items keep their order. Compare also receives null entries, and a null Compare leaves
    // the list as it is.
    if (Compare)
        std::stable_sort(FList.begin(), FList.end(), [Compare](void* A, void* B) { return Compare(A, B) < 0; });
}

void TList::SetCount(int NewCount)
{
    if (NewCount < 0)
        throw EListError("List count out of bounds (" + std::to_string(NewCount) + ")");
    while (Count() > NewCount)
        Delete(Count() - 1);
    FList.resize(static_cast<std::size_t>(NewCount), nullptr);
}

void TList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        throw EListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
    // reserve does not shrink, so a value below the current capacity has no effect.
    FList.reserve(static_cast<std::size_t>(NewCapacity));
}

void* TList::Items(int Index) const
{
    Check(Index);
    return FList[static_cast<std::size_t>(Index)];
}

void TList::Put(int Index, void* Item)
{
    Check(Index);
    void* Old = FList[static_cast<std::size_t>(Index)];
    // Storing the same pointer again must not report it as deleted, since an override may free it.
    if (Old == Item)
        return;
    FList[static_cast<std::size_t>(Index)] = Item;
    if (Old)
        Notify(Old, lnDeleted);
    if (Item)
        Notify(Item, lnAdded);
}

void TList::Notify(void*, TListNotification) {}
