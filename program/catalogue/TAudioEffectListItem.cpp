/*
 * Draws an effect item's icon: in icon view a centred large image picked by effect ID, in other
 * views the first small image.
 */
#include "catalogue/TAudioEffectListItem.h"

#include "catalogue/TAudioEffectListView.h"
#include "vcl/TCustomImageList.h"

void TAudioEffectListItem::DrawIcon(TCanvas* Canvas, const TRect& Rect)
{
    auto* View = dynamic_cast<TAudioEffectListView*>(ListView());
    if (!View)
        return;
    // ID 905 picks large image 5; an ID below 900 draws nothing in any view.
    const long N = FEffectID - 900;
    if (N < 0)
        return;
    if (View->ViewStyle() == vsIcon)
    {
        TCustomImageList* Large = View->LargeImages();
        if (Large && Large->Count() > N)
            Large->Draw(Canvas, (Rect.left + Rect.right - Large->Width()) / 2,
                        (Rect.top + Rect.bottom - Large->Height()) / 2, static_cast<int>(N), true);
        return;
    }
    if (TCustomImageList* Small = View->SmallImages(); Small && Small->Count() > 0)
        Small->Draw(Canvas, Rect.left, Rect.top, 0, true);
}
