#pragma once
// One picture of a PNG image list: an owned PNG picture and a name. Changing the picture tells the
// collection, which tells the list.

#include "skin/TspPngImage.h"
#include "vcl/TCollectionItem.h"

#include <memory>

class TspPngImageItem : public TCollectionItem
{
public:
    explicit TspPngImageItem(TCollection* Collection);
    ~TspPngImageItem() override;

    // The item's own picture; assign to it or call SetPngImage to change it.
    TspPngImage* PngImage() const { return FPngImage.get(); }
    // Copies Value into the item's picture (null empties it).
    void SetPngImage(TPersistent* Value);
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }

    String DisplayName() const override { return FName.empty() ? TCollectionItem::DisplayName() : FName; }
    void Assign(TPersistent* Source) override;

private:
    void PngImageChanged(TObject* Sender);

    std::unique_ptr<TspPngImage> FPngImage;
    String FName;
};
