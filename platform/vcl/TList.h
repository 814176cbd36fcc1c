#pragma once
// A list of untyped pointers. Indices out of range raise EListError.

#include "vcl/TObject.h"

#include <vector>

enum TListNotification
{
    lnAdded,
    lnExtracted,
    lnDeleted
};

// <0, 0, >0 as Item1 sorts before, with or after Item2.
using TListSortCompare = int (*)(void* Item1, void* Item2);

class TList : public TObject
{
public:
    ~TList() override;

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Removes the first occurrence; its former index or -1.
    int Remove(void* Item);
    // Removes the first occurrence, telling it as extracted rather than deleted; the item or null.
    void* Extract(void* Item);
    void Clear();
    int IndexOf(void* Item) const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Removes the null entries.
    void Pack();
    void Sort(TListSortCompare Compare);

    int Count() const { return static_cast<int>(FList.size()); }
    // Growing fills with null entries; shrinking deletes from the end.
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity);

    void* Items(int Index) const;
    void Put(int Index, void* Item);
    void* operator[](int Index) const { return Items(Index); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

protected:
    // Told about every item that enters or leaves the list.
    virtual void Notify(void* Ptr, TListNotification Action);

private:
    void Check(int Index) const;
    std::vector<void*> FList;
};
