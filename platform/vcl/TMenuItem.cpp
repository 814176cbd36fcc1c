/*
 * Builds a tree in which a parent deletes its children and each child points back to its parent;
 * Insert and Remove change both sides together. An attached action copies its properties into the
 * item through ActionChange and handles the click unless OnClick holds a different handler. Find
 * looks at one level only, while FindByShortCut goes through the whole subtree.
 */
#include "vcl/TMenuItem.h"

#include "vcl/EInvalidOperation.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TCustomAction.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuActionLink.h"

#include <algorithm>
#include <iterator>

namespace
{
// A single '&' marks the hotkey and is dropped, while "&&" stands for a real one: "Save && E&xit"
// becomes "Save & Exit".
String StripHotkey(const String& Text)
{
    String Result;
    for (size_t I = 0; I < Text.size(); ++I)
    {
        if (Text[I] == '&')
        {
            if (I + 1 < Text.size() && Text[I + 1] == '&')
                Result += '&', ++I;
            continue;
        }
        Result += Text[I];
    }
    return Result;
}
} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    Clear();
    // An item freed directly must leave its parent's list, or the parent would keep a dangling
    // pointer and delete it again. When freed through Delete it has no parent by now.
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    // Checking a radio item clears the other radio items of its group under the same parent.
    // Unchecking one checks no other.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* Sibling : FParent->FItems)
            if (Sibling != this && Sibling->FRadioItem && Sibling->FGroupIndex == FGroupIndex)
                Sibling->FChecked = false;
}

TBasicAction* TMenuItem::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TBasicAction* Value)
{
    if (!Value)
    {
        // Without the link the item keeps the values last copied from the action.
        FActionLink.reset();
        return;
    }
    if (!FActionLink)
        FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(Value);
    Value->FreeNotification(this);
    ActionChange(Value, false);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* Action = dynamic_cast<TCustomAction*>(Sender);
    if (!Action)
        return;
    // With CheckDefaults a property is taken over only while it still has its default: a caption
    // "Open" stays, an empty one is filled. Without it everything is overwritten.
    if (!CheckDefaults || FCaption.empty())
        FCaption = Action->Caption();
    if (!CheckDefaults || FEnabled)
        FEnabled = Action->Enabled();
    if (!CheckDefaults || !FChecked)
        FChecked = Action->Checked();
    if (!CheckDefaults || FHint.empty())
        FHint = Action->Hint();
    if (!CheckDefaults || FShortCut == 0)
        FShortCut = Action->ShortCut();
    if (!CheckDefaults || FImageIndex == -1)
        FImageIndex = Action->ImageIndex();
    if (!CheckDefaults || FVisible)
        FVisible = Action->Visible();
    if (!CheckDefaults || !OnClick)
        OnClick = Action->OnExecute;
}

void TMenuItem::InitiateAction()
{
    if (FActionLink)
        FActionLink->Update();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The action is being freed, so the link to it goes too.
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action())
        FActionLink.reset();
}

int TMenuItem::MenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item)
        return;
    // An item has one parent at a time and must be removed from it before it is inserted
    // elsewhere.
    if (Item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count())
        throw EInvalidOperation("Menu index out of range");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item)
{
    // Sought from the end: a menu is emptied from its last item.
    auto It = std::find(FItems.rbegin(), FItems.rend(), Item);
    if (It == FItems.rend())
        throw EInvalidOperation("Sub-menu is not in menu");
    // A reverse iterator's base lies one past its element, hence the step. With three items and a
    // match on the last, base is the end and the step brings it to index 2.
    FItems.erase(std::next(It).base());
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation("Menu index out of range");
    TMenuItem* Item = FItems[static_cast<size_t>(Index)];
    // Removing first clears the item's parent, so its destructor does not try to remove it a
    // second time.
    Remove(Item);
    delete Item;
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        Delete(Count() - 1);
}

TMenuItem* TMenuItem::Find(const String& ACaption) const
{
    const String Wanted = UpperCase(StripHotkey(ACaption));
    for (TMenuItem* Item : FItems)
        if (UpperCase(StripHotkey(Item->FCaption)) == Wanted)
            return Item;
    return nullptr;
}

TMenuItem* TMenuItem::FindByShortCut(TShortCut Value) const
{
    // Zero means no shortcut and would otherwise match the first item that has none.
    if (Value == 0)
        return nullptr;
    for (TMenuItem* Item : FItems)
    {
        // An item with a submenu is never the match itself, but its children are searched, depth
        // first. Enabled and Visible are not looked at here; TMenu::IsShortCut checks them on the
        // result.
        if (Item->FShortCut == Value && Item->FItems.empty())
            return Item;
        if (TMenuItem* Found = Item->FindByShortCut(Value))
            return Found;
    }
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* Item = this;
    while (Item->FParent)
        Item = Item->FParent;
    // TMenu sets FMenu on its root item, so a tree that hangs under no menu gives null.
    return Item->FMenu;
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    // With an action linked, the check mark is left to the action.
    if (FAutoCheck && !FActionLink)
        SetChecked(!FChecked);
    // ActionChange copies the action's OnExecute into OnClick, so an equal handler means the item
    // has none of its own and the click goes through the link. A different handler replaces the
    // action's.
    if (OnClick && Action() && !(OnClick == Action()->OnExecute))
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute(this);
    else if (OnClick)
        OnClick(this);
}
