#pragma once
// The pictures of a PNG image list: a collection of TspPngImageItem that tells its list of every
// change (added, removed, moved or changed pictures) so the list rebuilds what it draws.

#include "skin/TspPngImageItem.h"
#include "vcl/TOwnedCollection.h"

class TspPNGImageList;

class TspPngImages : public TOwnedCollection
{
public:
    explicit TspPngImages(TspPNGImageList* AImageList);

    TspPngImageItem* Add() { return static_cast<TspPngImageItem*>(TOwnedCollection::Add()); }
    TspPngImageItem* Items(int Index) const { return static_cast<TspPngImageItem*>(TOwnedCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TspPNGImageList* FImageList;
};
