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
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CMMouseLeave(TMessage& Message) override;

private:
    void SetHotTab(int Value);

    // The page whose tab is under the mouse, -1 for none.
    int FHotTab = -1;
};
