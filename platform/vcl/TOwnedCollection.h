#pragma once
// A collection that names the object it belongs to as its owner.

#include "vcl/TCollection.h"

class TOwnedCollection : public TCollection
{
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass)
        : TCollection(std::move(AItemClass)), FOwner(AOwner)
    {}

    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;
};
