#pragma once
// The static list view with a hover animation: while the pointer is over the control a 15 ms timer
// advances the progress of the item under the pointer and repaints that item at once; when the
// pointer goes to another item, to empty space or out of the control, the item goes back to its
// resting progress. In the icon view the dynamic items show their own picture (a video frame).

#include "catalogue/TStaticListView.h"

#include <memory>

class TDynamicListItem;
class TTimer;

class TDynamicListView : public TStaticListView
{
public:
    explicit TDynamicListView(TComponent* AOwner);
    ~TDynamicListView() override;

    // One animation tick (the timer's event).
    void OnTimer(TObject* Sender);
    TTimer* Timer() const { return FTimer; }
    TDynamicListItem* HotItem() const { return FHotItem; }

protected:
    TListItem* CreateListItem() override;
    // An item about to be deleted: a hot one is forgotten first.
    void Delete(TListItem* Item) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;

private:
    void RepaintItem(TDynamicListItem* Item);

    TTimer* FTimer = nullptr;
    TDynamicListItem* FHotItem = nullptr;
};
