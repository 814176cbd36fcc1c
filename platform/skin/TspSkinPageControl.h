#pragma once
// A skinned page control (record kind "tab", record "tab" unless SkinDataName says otherwise):
// the class-library page control (pages, ActivePageIndex, TabVisible, OnChanging, OnChange, keys
// and clicks on tabs) drawn from the record: the page frame from "skinrect", each tab from the
// tab picture (the active tab from the active picture, the focused active tab from the focus
// picture when there is one, a tab under the mouse from the mouse-over picture), tab captions in
// the record's font and colours. With UseSkinSize the tabs are as high as the record's tab
// picture.

#include "skin/TspDataSkinTabControl.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TPageControl.h"

class TspSkinPageControl : public TspSkinnedControl<TPageControl, TspDataSkinTabControl>
{
public:
    explicit TspSkinPageControl(TComponent* AOwner);

protected:
    void Paint() override;
    int TabHeight() const override;
    void UpdateSkinSize() override;
    // The page whose tab is at a point, -1 for none.
    int HotAt(int X, int Y) override;
    int NoHot() const override { return -1; }
};
