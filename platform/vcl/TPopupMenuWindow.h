#pragma once
// The window of a showing popup menu (or submenu): draws the visible items of one menu item's
// submenu, tracks the highlighted item and reports the choice to its menu loop.

#include "vcl/TCustomControl.h"

class TMenuItem;
class TCustomImageList;

class TPopupMenuWindow : public TCustomControl
{
public:
    TPopupMenuWindow(TMenuItem* Items, TCustomImageList* Images);
    // With the height of an item and of a separator line.
    TPopupMenuWindow(TMenuItem* Items, TCustomImageList* Images, int AItemHeight, int ALineHeight);

    // Shows the window with its top-left corner at a screen point, kept on the work area.
    void ShowAt(int X, int Y);
    // Shows the window as the submenu of an item of a parent menu window (both rectangles on the
    // screen): right of the item, or left of the parent menu when it does not fit right of it (as
    // desktop menus do); moved up when it does not fit below the item's top.
    void ShowSubmenu(const TRect& Item, const TRect& ParentMenu);
    TMenuItem* MenuItems() const { return FItems; }
    int Selected() const { return FSelected; }
    void SetSelected(int Index);
    // Index of the visible item at a client point, or -1.
    int ItemAtPos(int Y) const;
    // Moves the highlight to the next (previous) enabled item.
    void SelectNextItem(bool Forward);
    TRect ItemRect(int Index) const;
    TCustomImageList* Images() const { return FImages; }
    // The visible items, in order.
    const std::vector<TMenuItem*>& VisibleItems() const { return FVisible; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    void ShowAtBounds(const TRect& R);

    TMenuItem* FItems;
    TCustomImageList* FImages;
    std::vector<TMenuItem*> FVisible;
    std::vector<int> FTops;
    int FSelected = -1;
};
