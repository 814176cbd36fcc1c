#pragma once
// An ordered collection of items of one class that it creates and frees. Changes are reported
// through Update (suppressed while BeginUpdate/EndUpdate nest, reported once at the end) and
// items entering and leaving through Notify.

#include "vcl/TPersistent.h"

#include <functional>
#include <vector>

class TCollection;
class TCollectionItem;

// Creates an item in a collection: CollectionItemClass<TMyItem>().
using TCollectionItemClass = std::function<TCollectionItem*(TCollection*)>;
template <class T>
TCollectionItemClass CollectionItemClass()
{
    return [](TCollection* Collection) -> TCollectionItem* { return new T(Collection); };
}

enum TCollectionNotification
{
    cnAdded,
    cnExtracting,
    cnDeleting
};

class TCollection : public TPersistent
{
public:
    explicit TCollection(TCollectionItemClass AItemClass);
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();

    void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;
    TCollectionItem* FindItemID(int ID) const;

    // Replaces the items with copies of Source's items (Source must be a collection).
    void Assign(TPersistent* Source) override;

    const TCollectionItemClass& ItemClass() const { return FItemClass; }

protected:
    // Item changed, or the whole collection when Item is null.
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    // Reports a change of the whole collection unless an update is in progress.
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void Added(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    bool FAdding = false;
};
