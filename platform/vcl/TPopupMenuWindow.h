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

    // Shows the window with its top-left corner at a screen point, kept on the screen.
    void ShowAt(int X, int Y);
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
    TMenuItem* FItems;
    TCustomImageList* FImages;
    std::vector<TMenuItem*> FVisible;
    std::vector<int> FTops;
    int FSelected = -1;
};
