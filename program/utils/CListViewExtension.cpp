/*
 * Adds behaviour to an existing list view by taking over its events: a delayed selection notice, a
 * text panel while the list is empty, wrapping of the up and down keys, and a notice when a check
 * box changes. Attach saves the list's handlers and installs its own, which call the saved ones in
 * turn; with a delay, only the last selection notice of a burst is passed on. UnhookList puts the
 * saved handlers back. The watcher reports when the list or the panel is destroyed elsewhere, so
 * that no stale pointer stays behind.
 */
#include "utils/CListViewExtension.h"

#include "utils/CListViewTextPanel.h"
#include "utils/TFreeWatcher.h"
#include "vcl/TCustomListView.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "win/Input.h"
#include "win/MessageQueue.h"

#include <algorithm>
#include <map>

namespace
{
// The id the delay timer asks for; the system may hand out another, which is the one kept.
constexpr UINT_PTR SelectTimerId = 123;

// Every extension with a pending delay timer, by the timer's id. Used on the user-interface
// thread only, where the timers are delivered.
std::map<UINT_PTR, CListViewExtension*>& DelayTimers()
{
    static std::map<UINT_PTR, CListViewExtension*> Timers;
    return Timers;
}
} // namespace

CListViewExtension::CListViewExtension() : FWatcher(std::make_unique<TFreeWatcher>())
{
    FWatcher->OnFreed = [this](TComponent* Component) { ComponentFreed(Component); };
}

// The timer goes first, since its map entry would otherwise lead to a destroyed object. Unhooking
// then gives the list its former handlers back, because the installed ones are bound to this
// object.
CListViewExtension::~CListViewExtension()
{
    CancelDelayTimer();
    if (FList)
        UnhookList(true);
    FShowEmptyText = false;
    if (FPanel)
    {
        FWatcher->Unwatch(FPanel);
        delete FPanel;
        FPanel = nullptr;
    }
}

// Binding --------------------------------------------------------------------------------------

void CListViewExtension::Attach(TCustomListView* List)
{
    // The pending notice belongs to the old list, so it is dropped, not delivered.
    CancelDelayTimer();
    FPendingItem = nullptr;
    // This also makes attaching the same list twice work: without it the handlers saved below
    // would be this object's own, and each would call itself without end.
    if (FList)
        UnhookList(true);
    // Attach with null therefore just detaches.
    if (!List)
        return;
    FList = List;
    FWatcher->Watch(FList);
    FSavedSelectItem = FList->OnSelectItem;
    FSavedInsert = FList->OnInsert;
    FSavedDeletion = FList->OnDeletion;
    FSavedResize = FList->OnResize;
    FList->OnSelectItem = Bind(this, &CListViewExtension::ListSelectItem);
    FList->OnInsert = Bind(this, &CListViewExtension::ListInsert);
    FList->OnDeletion = Bind(this, &CListViewExtension::ListDeletion);
    FList->OnResize = Bind(this, &CListViewExtension::ListResize);
    // UnhookList reads the same flag to decide whether to restore the key handlers, so FWrapKeys
    // must match what is installed.
    if (FWrapKeys)
    {
        FSavedKeyDown = FList->OnKeyDown;
        FSavedKeyUp = FList->OnKeyUp;
        FList->OnKeyDown = Bind(this, &CListViewExtension::ListKeyDown);
        FList->OnKeyUp = Bind(this, &CListViewExtension::ListKeyUp);
    }
    RebuildPanel();
    // The check handler outlives a change of list and is hooked again on the new one.
    if (FOnCheckChanged)
        HookCheckNotices();
}

// Restore is true while the list lives: handlers are put back and the panel is deleted. It is
// false when the list is being destroyed; then the pointers are only forgotten. Handlers others
// assigned to the hooked events after Attach are overwritten on restore.
void CListViewExtension::UnhookList(bool Restore)
{
    if (Restore && FList)
    {
        FList->OnSelectItem = FSavedSelectItem;
        FList->OnInsert = FSavedInsert;
        FList->OnDeletion = FSavedDeletion;
        FList->OnResize = FSavedResize;
        if (FWrapKeys)
        {
            FList->OnKeyDown = FSavedKeyDown;
            FList->OnKeyUp = FSavedKeyUp;
        }
    }
    // Must run before FList is cleared, because OnChange and OnChanging are restored through it.
    UnhookCheckNotices(Restore);
    if (FPanel)
    {
        // Unwatched before the deletion, so that deleting it here does not come back through
        // ComponentFreed.
        FWatcher->Unwatch(FPanel);
        if (Restore)
            delete FPanel;
        FPanel = nullptr;
    }
    if (FList && Restore)
        FWatcher->Unwatch(FList);
    FList = nullptr;
    FSavedSelectItem = nullptr;
    FSavedInsert = nullptr;
    FSavedDeletion = nullptr;
    FSavedResize = nullptr;
    FSavedKeyDown = nullptr;
    FSavedKeyUp = nullptr;
}

void CListViewExtension::ComponentFreed(TComponent* Component)
{
    if (Component == FPanel)
        FPanel = nullptr;
    if (Component == static_cast<TComponent*>(FList))
    {
        // The list goes first: its handlers go with it, and so do its items and the panel it owns.
        CancelDelayTimer();
        FPendingItem = nullptr;
        UnhookList(false);
    }
}

// Queries --------------------------------------------------------------------------------------

TListItem* CListViewExtension::GetSelectedItem() const
{
    if (!FList)
        return nullptr;
    if (TListItem* Item = FList->Selected())
        return Item;
    // With nothing selected the focused item stands in, so keyboard focus alone counts as a
    // selection.
    return FList->ItemFocused();
}

int CListViewExtension::GetSelectedCount() const
{
    if (!FList)
        return 0;
    int Count = 0;
    // An item counts once when it is selected, focused or both. One selected item with the focus
    // on another gives 2, although GetSelectedItem returns only the selected one.
    for (int i = 0; i < FList->Items()->Count(); ++i)
        if (TListItem* Item = FList->Items()->Item(i); Item->Selected() || Item->Focused())
            ++Count;
    return Count;
}

int CListViewExtension::GetCheckedCount() const
{
    if (!FList)
        return 0;
    int Count = 0;
    for (int i = 0; i < FList->Items()->Count(); ++i)
        if (FList->Items()->Item(i)->Checked())
            ++Count;
    return Count;
}

bool CListViewExtension::IsItemSelected(int Index) const
{
    if (!FList || Index < 0 || Index >= FList->Items()->Count())
        return false;
    TListItem* Item = FList->Items()->Item(Index);
    return Item->Selected() || Item->Focused();
}

// Delayed selection ----------------------------------------------------------------------------

void CListViewExtension::ListSelectItem(TObject* Sender, TListItem* Item, bool Selected)
{
    if (!DelayedSelect)
    {
        if (FSavedSelectItem)
            FSavedSelectItem(Sender, Item, Selected);
        return;
    }
    // Each notice replaces the waiting one and restarts the delay. With a delay of 200 ms, notices
    // at 0, 100 and 150 ms lead to a single call at about 350 ms, carrying the third item and its
    // state.
    FPendingItem = Item;
    FPendingSelected = Selected;
    CancelDelayTimer();
    // A negative delay is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned wait.
    FTimerId = SetTimer(nullptr, SelectTimerId, static_cast<UINT>(std::max(0, SelectDelay)), &DelayTimerProc);
    if (FTimerId)
        DelayTimers()[FTimerId] = this;
}

void CListViewExtension::DelayTimerProc(HWND, UINT, UINT_PTR TimerId, DWORD)
{
    if (TimerId == 0)
        return;
    // KillTimer does not remove a timer message already in the queue, so an id that is no longer
    // in the map is ignored.
    const auto It = DelayTimers().find(TimerId);
    if (It == DelayTimers().end())
        return;
    It->second->DelayElapsed();
}

void CListViewExtension::DelayElapsed()
{
    // System timers repeat, so this one is stopped to make the notice fire once. Timer and pending
    // item are cleared before the handler runs, which lets the handler cause a new delayed
    // selection.
    CancelDelayTimer();
    TListItem* Item = FPendingItem;
    FPendingItem = nullptr;
    if (FSavedSelectItem && FList)
        FSavedSelectItem(FList, Item, FPendingSelected);
}

void CListViewExtension::CancelDelayTimer()
{
    if (!FTimerId)
        return;
    DelayTimers().erase(FTimerId);
    KillTimer(nullptr, FTimerId);
    FTimerId = 0;
}

// Empty-list panel -----------------------------------------------------------------------------

void CListViewExtension::SetShowEmptyText(bool Value)
{
    if (Value == FShowEmptyText)
        return;
    FShowEmptyText = Value;
    RebuildPanel();
}

void CListViewExtension::SetEmptyText(const String& Value)
{
    if (Value == FEmptyText)
        return;
    FEmptyText = Value;
    RebuildPanel();
}

// Builds the panel anew after each change of list, flag or text; it exists only when all three are
// present. The list owns it and may destroy it first, which is why it is watched.
void CListViewExtension::RebuildPanel()
{
    if (FPanel)
    {
        FWatcher->Unwatch(FPanel);
        delete FPanel;
        FPanel = nullptr;
    }
    if (!FList || !FShowEmptyText || FEmptyText.empty())
        return;
    FPanel = new TTextPanel(FList);
    FWatcher->Watch(FPanel);
    // Kept hidden while it is being set up; ShowPanelIfEmpty decides at the end.
    FPanel->SetVisible(false);
    FPanel->SetAnchors(TAnchors());
    FPanel->SetParent(FList);
    FPanel->SetTitled(FTitled);
    FPanel->SetPanelText(FEmptyText);
    ShowPanelIfEmpty(FList->Items()->Count());
}

void CListViewExtension::ShowPanelIfEmpty(int Count)
{
    if (FPanel)
        FPanel->SetVisible(Count == 0);
}

void CListViewExtension::ListInsert(TObject* Sender, TListItem* Item)
{
    if (FShowEmptyText && FPanel && FList && FList->Items()->Count() > 0)
        FPanel->SetVisible(false);
    if (FSavedInsert)
        FSavedInsert(Sender, Item);
}

// The saved handler runs first, while the pending notice and the panel are still as they were.
void CListViewExtension::ListDeletion(TObject* Sender, TListItem* Item)
{
    if (FSavedDeletion)
        FSavedDeletion(Sender, Item);
    // A pending selection notice must not carry an item that no longer exists.
    if (Item && Item == FPendingItem)
    {
        CancelDelayTimer();
        FPendingItem = nullptr;
    }
    if (FList && FShowEmptyText && !FEmptyText.empty() && FList->Items()->Count() == 1)
    {
        // The last item goes (the list still counts it).
        if (!FPanel)
            RebuildPanel();
        // A panel just rebuilt is hidden, because the list still counts the item being deleted, so
        // it has to be shown explicitly.
        if (FPanel)
            FPanel->SetVisible(true);
    }
}

void CListViewExtension::ListResize(TObject* Sender)
{
    if (FPanel && FList)
        FPanel->SetArea(FList->BoundsRect());
    if (FSavedResize)
        FSavedResize(Sender);
}

// Key wrap -------------------------------------------------------------------------------------

void CListViewExtension::SetWrapKeys(bool Value)
{
    // Setting the same value again must do nothing: a second true would save this object's own key
    // handlers as the list's, and ListKeyDown would then call itself.
    if (Value == FWrapKeys)
        return;
    if (FList)
    {
        if (Value)
        {
            FSavedKeyDown = FList->OnKeyDown;
            FSavedKeyUp = FList->OnKeyUp;
            FList->OnKeyDown = Bind(this, &CListViewExtension::ListKeyDown);
            FList->OnKeyUp = Bind(this, &CListViewExtension::ListKeyUp);
        }
        else
        {
            FList->OnKeyDown = FSavedKeyDown;
            FList->OnKeyUp = FSavedKeyUp;
            FSavedKeyDown = nullptr;
            FSavedKeyUp = nullptr;
        }
    }
    // Kept without a list too; the next Attach reads it.
    FWrapKeys = Value;
}

// Wraps the selection at the ends of the list. With five items, Down on index 4 goes to 0 and Up
// on index 0 goes to 4. Elsewhere Target stays null and the list moves by itself.
void CListViewExtension::ListKeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    // With Shift, Ctrl or Alt held the keys keep their usual meaning, such as extending a
    // selection.
    const bool Plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    if (Plain && FList && (Key == VK_DOWN || Key == VK_UP))
    {
        TListItems* Items = FList->Items();
        const int Count = Items->Count();
        TListItem* Current = GetSelectedItem();
        TListItem* Target = nullptr;
        if (Current && Count > 0)
        {
            if (Key == VK_DOWN && Current->Index() == Count - 1)
                Target = Items->Item(0);
            else if (Key == VK_UP && Current->Index() == 0)
                Target = Items->Item(Count - 1);
        }
        if (Target)
        {
            // A zero key stops the list from moving on from the new item itself. The saved handler
            // below also receives 0, so it does not see the wrapped key press.
            Key = 0;
            Target->SetSelected(true);
            Target->SetFocused(true);
            Target->MakeVisible(false);
        }
    }
    if (FSavedKeyDown)
        FSavedKeyDown(Sender, Key, Shift);
}

void CListViewExtension::ListKeyUp(TObject* Sender, WORD& Key, TShiftState Shift)
{
    if (FSavedKeyUp)
        FSavedKeyUp(Sender, Key, Shift);
}

// Check notices --------------------------------------------------------------------------------

void CListViewExtension::SetOnCheckChanged(const TLVCheckChangedEvent& Handler)
{
    // Needs an attached list; without one the call changes nothing and the handler is not kept.
    if (!FList || Handler == FOnCheckChanged)
        return;
    // A state noted for the previous handler must not produce a notice for the new one.
    FCheckPending = false;
    FCheckState = false;
    FCheckIndex = -1;
    FOnCheckChanged = Handler;
    if (!Handler)
        UnhookCheckNotices(true);
    else
        HookCheckNotices();
}

void CListViewExtension::HookCheckNotices()
{
    // Replacing one handler by another comes here with the events already taken; saving again
    // would store this object's own handlers.
    if (FCheckHooked || !FList)
        return;
    FSavedChange = FList->OnChange;
    FSavedChanging = FList->OnChanging;
    FList->OnChange = Bind(this, &CListViewExtension::ListChange);
    FList->OnChanging = Bind(this, &CListViewExtension::ListChanging);
    FCheckHooked = true;
}

void CListViewExtension::UnhookCheckNotices(bool Restore)
{
    if (!FCheckHooked)
        return;
    if (Restore && FList)
    {
        FList->OnChange = FSavedChange;
        FList->OnChanging = FSavedChanging;
    }
    FSavedChange = nullptr;
    FSavedChanging = nullptr;
    FCheckHooked = false;
}

// Notes the check state before the change, for ListChange to compare. A ctState change also covers
// selection and focus, so the kind of change alone does not show that a box was ticked.
void CListViewExtension::ListChanging(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)
{
    if (!FLocked && FList && FList->Checkboxes() && Change == ctState && Item)
    {
        FCheckIndex = Item->Index();
        FCheckState = Item->Checked();
        FCheckPending = true;
    }
    if (FSavedChanging)
        FSavedChanging(Sender, Item, Change, AllowChange);
}

void CListViewExtension::ListChange(TObject* Sender, TListItem* Item, TItemChange Change)
{
    // Only the item noted in ListChanging is compared. Ticking item 3 notes false and then finds
    // true, so the notice goes out; merely selecting it finds the same state and stays silent.
    if (!FLocked && FList && FList->Checkboxes() && Change == ctState && Item && FCheckPending &&
        Item->Index() == FCheckIndex)
    {
        // Cleared before the handler is called, so a check change made inside the handler starts
        // its own pair of events.
        FCheckPending = false;
        if (Item->Checked() != FCheckState)
        {
            FCheckState = Item->Checked();
            if (FOnCheckChanged)
                FOnCheckChanged(FList, Item);
        }
    }
    if (FSavedChange)
        FSavedChange(Sender, Item, Change);
}
