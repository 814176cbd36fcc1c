#pragma once
// An item of the catalogue lists: DrawIcon paints its icon into the icon area; derived items
// paint their own pictures.

#include "vcl/TListItem.h"

class TCanvas;

class TStaticListItem : public TListItem
{
public:
    explicit TStaticListItem(TListItems* AOwner) : TListItem(AOwner) {}

    // The image ImageIndex of the view's large list (icon view) or small list (other views) with
    // its top-left corner at the rectangle's; nothing outside a TStaticListView, without the list
    // or for an index outside it.
    virtual void DrawIcon(TCanvas* Canvas, const TRect& Rect);
};
