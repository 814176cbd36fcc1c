#pragma once
// The columns of a list view; any change lays the view out and repaints it.

#include "vcl/TListColumn.h"
#include "vcl/TOwnedCollection.h"

class TCustomListView;

class TListColumns : public TOwnedCollection
{
public:
    explicit TListColumns(TCustomListView* AOwner);

    TListColumn* Add() { return static_cast<TListColumn*>(TOwnedCollection::Add()); }
    TListColumn* Items(int Index) const { return static_cast<TListColumn*>(TOwnedCollection::Items(Index)); }
    TCustomListView* Owner() const { return FListView; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCustomListView* FListView;
};
