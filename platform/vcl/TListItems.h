#pragma once
// The items of a list view, which it creates (CreateListItem) and frees. BeginUpdate/EndUpdate
// hold back the view's repainting until the outermost EndUpdate.

#include "vcl/TPersistent.h"

#include <memory>
#include <vector>

class TCustomListView;
class TListItem;

class TListItems : public TPersistent
{
public:
    explicit TListItems(TCustomListView* AOwner);
    ~TListItems() override;

    TCustomListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError outside 0..Count()-1.
    TListItem* Item(int Index) const;
    TListItem* operator[](int Index) const { return Item(Index); }

    TListItem* Add();
    // A new item at Index (0..Count()).
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem* Value) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(TPersistent* Source) override;

private:
    void Renumber() const;

    TCustomListView* FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
    mutable bool FNumbered = true;
};
