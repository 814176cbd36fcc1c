/*
 * Default icon painting for catalogue items: TStaticListView calls DrawIcon once the icon area is
 * erased, and the item looks its image up in that same view's lists.
 */
#include "catalogue/TStaticListItem.h"

#include "catalogue/TStaticListView.h"
#include "vcl/TCustomImageList.h"

void TStaticListItem::DrawIcon(TCanvas* Canvas, const TRect& Rect)
{
    auto* View = dynamic_cast<TStaticListView*>(ListView());
    if (!View)
        return;
    TCustomImageList* Images = View->ViewStyle() == vsIcon ? View->LargeImages() : View->SmallImages();
    if (!Images)
        return;
    if (ImageIndex() >= 0 && ImageIndex() < Images->Count())
        Images->Draw(Canvas, Rect.left, Rect.top, ImageIndex(), true);
}
