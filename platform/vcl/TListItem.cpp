/*
 * Holds one list view item's data and routes changes through the view while the item is in its
 * list. Caption and image changes ask CanChange first and report Change afterwards; check,
 * selection and focus are handed to the view. An item without a view, or with Index() below 0,
 * just stores the value.
 */
#include "vcl/TListItem.h"

#include "vcl/TCustomListView.h"
#include "vcl/TListItems.h"
#include "vcl/TStringList.h"

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>())
{
    // Edits made directly to the sub-item strings reach the view through this event.
    FSubItems->OnChange = TNotifyEvent(this, &TListItem::SubItemsChanged);
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const
{
    return FOwner ? FOwner->Owner() : nullptr;
}

int TListItem::Index() const
{
    return FOwner ? FOwner->IndexOf(this) : -1;
}

TStrings* TListItem::SubItems() const
{
    return FSubItems.get();
}

void TListItem::SetCaption(const String& Value)
{
    if (FCaption == Value)
        return;
    TCustomListView* View = ListView();
    // The view may refuse; the old caption then stays and the caller is not told.
    if (View && Index() >= 0 && !View->CanChange(this, ctText))
        return;
    FCaption = Value;
    if (View && Index() >= 0)
    {
        View->ItemsChanged();
        View->Change(this, ctText);
    }
}

void TListItem::SetImageIndex(int Value)
{
    if (FImageIndex == Value)
        return;
    TCustomListView* View = ListView();
    if (View && Index() >= 0 && !View->CanChange(this, ctImage))
        return;
    FImageIndex = Value;
    if (View && Index() >= 0)
    {
        View->InvalidateItem(this);
        View->Change(this, ctImage);
    }
}

void TListItem::SetChecked(bool Value)
{
    if (TCustomListView* View = ListView(); View && Index() >= 0)
        View->SetItemChecked(this, Value);
    else
        FChecked = Value;
}

void TListItem::SetSelected(bool Value)
{
    if (TCustomListView* View = ListView(); View && Index() >= 0)
        View->SetItemState(this, Value, FFocused);
    else
        FSelected = Value;
}

void TListItem::SetFocused(bool Value)
{
    if (TCustomListView* View = ListView(); View && Index() >= 0)
        View->SetItemState(this, FSelected, Value);
    else
        FFocused = Value;
}

void TListItem::MakeVisible(bool PartialOK)
{
    if (TCustomListView* View = ListView())
        View->MakeItemVisible(this, PartialOK);
}

bool TListItem::EditCaption()
{
    TCustomListView* View = ListView();
    return View && View->StartEditing(this);
}

void TListItem::CancelEdit()
{
    // Leaves an edit of another item running.
    if (TCustomListView* View = ListView(); View && View->EditingItem() == this)
        View->EndEditing(false);
}

TRect TListItem::DisplayRect(TDisplayCode Code) const
{
    TCustomListView* View = ListView();
    if (!View)
        return TRect();
    return View->ItemRect(Index(), Code);
}

void TListItem::Delete()
{
    // The item is freed by this call, so it must not be used afterwards.
    if (FOwner)
        FOwner->Delete(Index());
}

void TListItem::Update()
{
    if (TCustomListView* View = ListView())
        View->InvalidateItem(this);
}

void TListItem::Assign(TPersistent* Source)
{
    if (auto* Item = dynamic_cast<TListItem*>(Source))
    {
        // The setters are used so that the view can refuse or repaint. Selection and focus are not
        // copied, and the Data pointer is shared with the source.
        SetCaption(Item->FCaption);
        FSubItems->Assign(Item->FSubItems.get());
        SetImageIndex(Item->FImageIndex);
        SetChecked(Item->FChecked);
        FData = Item->FData;
        return;
    }
    TPersistent::Assign(Source);
}

void TListItem::SubItemsChanged(TObject* /*Sender*/)
{
    if (TCustomListView* View = ListView(); View && Index() >= 0)
        View->InvalidateItem(this);
}
