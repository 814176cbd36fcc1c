/*
 * Keeps each text with its object in one vector and encloses changes to the items in Changing and
 * Changed. Inside an update bracket single changes stay silent, and OnChange fires when the
 * outermost bracket ends. While FSorted is set, Find searches by halving, so the items must stay
 * in the order CompareStrings gives.
 */
#include "vcl/TStringList.h"

#include "vcl/EStringListError.h"
#include "vcl/SysUtilsStrings.h"

#include <algorithm>

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
}

int TStringList::CompareStrings(const String& s1, const String& s2) const
{
    return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::Add(const String& text)
{
    if (!FSorted)
    {
        const int index = Count();
        InsertItem(index, text);
        return index;
    }
    // Find supplies both the answer and the insertion place. With dupAccept an equal text goes in
    // before those already there.
    int index = 0;
    if (Find(text, index))
    {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, text);
    return index;
}

void TStringList::Insert(int index, const String& text)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    // An index equal to Count() is valid and appends.
    if (index < 0 || index > Count())
        ListIndexError(index);
    InsertItem(index, text);
}

// Does no checks itself: the caller must pass an index from 0 to Count() that keeps a sorted list
// in order. The new item's object is null.
void TStringList::InsertItem(int index, const String& text)
{
    Changing();
    FList.insert(FList.begin() + index, TStringItem{text, nullptr});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    // Both indices are checked before Changing, so a bad one leaves the list untouched and fires
    // no event.
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
    Changed();
}

// Binary search that ends at the first item not less than text. In a, b, b, c with dupAccept,
// searching b hits index 1, goes on to the left and ends at 1. With other settings the first hit
// ends the loop, since setting low to middle puts it above high.
bool TStringList::Find(const String& text, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const int c = CompareStrings(FList[static_cast<std::size_t>(middle)].FString, text);
        if (c < 0)
            low = middle + 1;
        else
        {
            high = middle - 1;
            if (c == 0)
            {
                found = true;
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

int TStringList::IndexOf(const String& text) const
{
    if (!FSorted)
        return TStrings::IndexOf(text);
    int index = 0;
    return Find(text, index) ? index : -1;
}

void TStringList::Sort()
{
    Changing();
    // The stable sort keeps equal texts in their previous order.
    std::stable_sort(FList.begin(), FList.end(), [this](const TStringItem& a, const TStringItem& b) {
        return CompareStrings(a.FString, b.FString) < 0;
    });
    Changed();
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    // Another order in a sorted list would break Find, so the call is ignored there.
    if (FSorted || !compare || Count() < 2)
        return;
    // Sort positions with the caller's comparison of indices, then reorder once.
    std::vector<int> order(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        order[static_cast<std::size_t>(i)] = i;
    // The callback reads the list by index, so the items must not move until sorting is done. For
    // c, a, b the order becomes 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
    Changing();
    std::vector<TStringItem> sorted;
    sorted.reserve(FList.size());
    for (int i : order)
        sorted.push_back(FList[static_cast<std::size_t>(i)]);
    FList.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    // Sorting comes before the flag is set, so Find never relies on unsorted items. Turning the
    // flag off keeps the current order.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    // The case rule decides the order, so Find could miss texts if the list were not sorted again.
    if (FSorted)
        Sort();
}

String TStringList::Get(int index) const
{
    CheckIndex(index);
    return FList[static_cast<std::size_t>(index)].FString;
}

void TStringList::Put(int index, const String& text)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    // Only the text is replaced; the item keeps its object.
    FList[static_cast<std::size_t>(index)].FString = text;
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FList[static_cast<std::size_t>(index)].FObject;
}

// Allowed on a sorted list, because objects play no part in the order.
void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    FList[static_cast<std::size_t>(index)].FObject = object;
    Changed();
}
