/*
 * Passes each change notice of the picture collection on to the image list, which rebuilds all its
 * cells whichever item changed.
 */
#include "skin/TspPngImages.h"

#include "skin/TspPNGImageList.h"

TspPngImages::TspPngImages(TspPNGImageList* AImageList)
    : TOwnedCollection(AImageList, CollectionItemClass<TspPngImageItem>()), FImageList(AImageList)
{}

void TspPngImages::Update(TCollectionItem* Item)
{
    TOwnedCollection::Update(Item);
    if (FImageList)
        FImageList->PngImagesChanged();
}
