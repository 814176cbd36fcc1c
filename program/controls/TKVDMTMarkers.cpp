/*
 * Owns the markers through unique pointers, so a marker keeps its address while others are
 * inserted or deleted around it.
 */
#include "controls/TKVDMTMarkers.h"

#include <algorithm>

void TKVDMTMarkers::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

TKVDMTMarker* TKVDMTMarkers::GetMarker(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

TKVDMTMarker* TKVDMTMarkers::Insert(int Index)
{
    auto Item = std::make_unique<TKVDMTMarker>();
    // The handler is copied here, so a list handler assigned later does not reach markers already
    // inserted.
    Item->OnChange = OnChange;
    TKVDMTMarker* Result = Item.get();
    FItems.insert(FItems.begin() + std::clamp(Index, 0, GetCount()), std::move(Item));
    Changed();
    return Result;
}

void TKVDMTMarkers::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount())
        return;
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TKVDMTMarkers::Clear()
{
    FItems.clear();
    Changed();
}
