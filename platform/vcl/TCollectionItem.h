#pragma once
// An item of a TCollection: created with the collection it joins, removed from it when freed.
// Prefer Collection()->Delete(Index) to deleting an item directly: Delete takes the item out while
// it is whole, whereas a direct delete reaches the collection's Notify only once the item's own
// class is already gone.

#include "vcl/TPersistent.h"

class TCollection;

class TCollectionItem : public TPersistent
{
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (or out of any, with null).
    void SetCollection(TCollection* Value);
    int Index() const;
    void SetIndex(int Value);
    // Unique within the collection, never reused.
    int ID() const { return FID; }
    virtual String DisplayName() const { return ClassName(); }

    TPersistent* GetOwner() override;

protected:
    // Reports a change of this item, or of every item when AllItems.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};
