/*
 * Owns the root of a tree of menu items and works on that tree: UpdateItems refreshes every item
 * from its action, and IsShortCut finds, refreshes and clicks the item for a key.
 */
#include "vcl/TMenu.h"

#include "vcl/ShortCuts.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TMenuItem.h"
#include "win/Input.h"

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::SetImages(TCustomImageList* Value)
{
    FImages = Value;
    // Asks to be told when the image list is freed, so that Notification can clear the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

namespace
{
void UpdateItem(TMenuItem* Item)
{
    Item->InitiateAction();
    for (int I = 0; I < Item->Count(); ++I)
        UpdateItem(Item->Items(I));
}

// Climbs from the item to the root, so a hidden or disabled submenu also blocks the items below
// it.
bool Reachable(const TMenuItem* Item)
{
    for (; Item; Item = Item->Parent())
        if (!Item->Visible() || !Item->Enabled())
            return Item->Parent() == nullptr; // the root item itself does not count
    return true;
}
} // namespace

void TMenu::UpdateItems()
{
    UpdateItem(FItems.get());
}

bool TMenu::IsShortCut(const TMessage& Message)
{
    TShiftState Shift = KeyboardStateToShiftState();
    Shift >> ssLeft >> ssRight >> ssMiddle;
    const TShortCut Wanted = ShortCut(static_cast<WORD>(Message.WParam), Shift);
    TMenuItem* Item = FItems->FindByShortCut(Wanted);
    if (!Item)
        return false;
    // The action is updated first, so that Reachable judges the item by its present state.
    Item->InitiateAction();
    if (!Reachable(Item))
        return false;
    Item->Click();
    return true;
}
