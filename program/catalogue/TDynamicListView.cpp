/*
 * Animates the item under the pointer by polling the cursor from a timer that runs only between
 * mouse enter and mouse leave. FHotItem is the item being animated; it is reset and repainted when
 * the pointer leaves it.
 */
#include "catalogue/TDynamicListView.h"

#include "catalogue/TDynamicListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

TDynamicListView::TDynamicListView(TComponent* AOwner) : TStaticListView(AOwner), FTimer(new TTimer(this))
{
    FTimer->SetEnabled(false);
    // At 0.01 a tick, a run from 0 to 1 takes about 1.5 seconds.
    FTimer->SetInterval(15);
    FTimer->SetOnTimer(TNotifyEvent(this, &TDynamicListView::OnTimer));
}

TDynamicListView::~TDynamicListView()
{
    FTimer->SetEnabled(false);
    FHotItem = nullptr;
}

TListItem* TDynamicListView::CreateListItem()
{
    return new TDynamicListItem(Items());
}

void TDynamicListView::Delete(TListItem* Item)
{
    // Forgotten before the base class handles the deletion, so that a later tick does not reset an
    // item that is gone.
    if (Item == FHotItem)
        FHotItem = nullptr;
    TStaticListView::Delete(Item);
}

void TDynamicListView::RepaintItem(TDynamicListItem* Item)
{
    UpdateItems(Item->Index(), Item->Index());
}

void TDynamicListView::OnTimer(TObject* /*Sender*/)
{
    POINT Screen{};
    // The cursor comes in screen coordinates, while GetItemAt is given client ones.
    GetCursorPos(&Screen);
    const TPoint P = ScreenToClient(TPoint(Screen.x, Screen.y));
    auto* Item = dynamic_cast<TDynamicListItem*>(GetItemAt(P.x, P.y));
    if (Item)
    {
        if (Item != FHotItem)
        {
            if (TDynamicListItem* Old = FHotItem)
            {
                Old->ResetProgress();
                RepaintItem(Old);
            }
            FHotItem = Item;
            Item->BeginProgress();
        }
        // Also runs on the tick that makes the item hot, so a start of 0.4 is first painted as
        // 0.41.
        Item->UpdateProgress();
        RepaintItem(Item);
    }
    else if (FHotItem)
    {
        TDynamicListItem* Old = FHotItem;
        Old->ResetProgress();
        RepaintItem(Old);
        FHotItem = nullptr;
    }
}

void TDynamicListView::CMMouseEnter(TMessage& Message)
{
    TStaticListView::CMMouseEnter(Message);
    FTimer->SetEnabled(true);
}

void TDynamicListView::CMMouseLeave(TMessage& Message)
{
    TStaticListView::CMMouseLeave(Message);
    FTimer->SetEnabled(false);
    // With the timer stopped no tick will notice that the pointer has gone, so the hot item is
    // reset here.
    if (FHotItem)
    {
        TDynamicListItem* Old = FHotItem;
        Old->ResetProgress();
        RepaintItem(Old);
        FHotItem = nullptr;
    }
}
