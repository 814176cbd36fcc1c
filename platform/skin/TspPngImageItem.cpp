#include "skin/TspPngImageItem.h"

TspPngImageItem::TspPngImageItem(TCollection* Collection)
    : TCollectionItem(nullptr), FPngImage(std::make_unique<TspPngImage>())
{
    FPngImage->OnChange = TNotifyEvent(this, &TspPngImageItem::PngImageChanged);
    // Joins the collection only once the picture exists, so the collection's notices see a whole item.
    SetCollection(Collection);
}

TspPngImageItem::~TspPngImageItem()
{
    FPngImage->OnChange = nullptr;
    // Leaves the collection while still whole, so its notices never see a half-freed item.
    SetCollection(nullptr);
}

void TspPngImageItem::SetPngImage(TPersistent* Value)
{
    FPngImage->Assign(Value);
}

void TspPngImageItem::Assign(TPersistent* Source)
{
    if (auto* Item = dynamic_cast<TspPngImageItem*>(Source))
    {
        FName = Item->FName;
        FPngImage->Assign(Item->FPngImage.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

void TspPngImageItem::PngImageChanged(TObject*)
{
    Changed(false);
}
