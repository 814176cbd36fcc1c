#pragma once
// A list of texts kept in memory, in the order they were added or, when Sorted, in sorted order.
// Comparisons ignore case unless CaseSensitive. OnChanging/OnChange surround every change (once
// for a whole BeginUpdate/EndUpdate bracket).

#include "vcl/Closure.h"
#include "vcl/TStrings.h"

#include <vector>

enum TDuplicates
{
    dupIgnore, // adding a text already in a sorted list does nothing
    dupAccept,
    dupError // ... raises EStringListError
};

class TStringList;
using TStringListSortCompare = int (*)(TStringList* List, int Index1, int Index2);

class TStringList : public TStrings
{
public:
    int Count() const override { return static_cast<int>(FList.size()); }
    int Add(const String& text) override;
    // EStringListError on a sorted list.
    void Insert(int index, const String& text) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const String& text) const override;

    // In a sorted list: true and the index when found, else false and the index it would take.
    bool Find(const String& text, int& index) const;
    void Sort();
    void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    TDuplicates Duplicates = dupIgnore;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int index) const override;
    void Put(int index, const String& text) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void SetUpdateState(bool updating) override;
    int CompareStrings(const String& s1, const String& s2) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct TStringItem
    {
        String FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, const String& text);

    std::vector<TStringItem> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
};
