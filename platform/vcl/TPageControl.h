#pragma once
// Pages behind a row of tabs. Clicking a tab (or Left/Right on the focused tabs) asks OnChanging,
// which may refuse, then shows the page and fires OnChange. Setting ActivePage/ActivePageIndex
// from code shows the page without the events.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

#include <vector>

class TTabSheet;

class TPageControl : public TCustomControl
{
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    int IndexOfPage(const TTabSheet* Page) const;
    // The visible tabs' rectangles, in page order (empty rectangles for hidden tabs).
    TRect TabRect(int PageIndex);
    // The page whose tab is at a client point, or -1.
    int IndexOfTabAt(int X, int Y);
    // Moves to the next (previous) page with a visible tab, as the user would.
    void SelectNextPage(bool GoForward);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    virtual bool CanChange();
    virtual void Change();
    // Shows a page chosen by the user: OnChanging first, OnChange after.
    void ChangeActivePage(TTabSheet* Page);
    // The height of the row of tabs (a derived control may take it from its look).
    virtual int TabHeight() const;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void PageTabChanged(TTabSheet* Page);
    void ShowPage(TTabSheet* Page);
    void LayoutTabs();

    std::vector<TTabSheet*> FPages;
    std::vector<TRect> FTabRects;
    TTabSheet* FActivePage = nullptr;
};
