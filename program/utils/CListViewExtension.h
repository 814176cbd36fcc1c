#pragma once
// Helpers a window binds to one of its list views: the item-selection notice is delivered only
// once the selection has been still for SelectDelay milliseconds (a burst of events gives one
// call, with the last event); a text panel shows over the list while it is empty, laid out again
// when the list's size changes; the Up and Down keys wrap around the ends of the list; clicks that
// toggle an item's check box are reported. Every handler installed on the list calls the one it
// replaced.

#include "vcl/Closure.h"
#include "vcl/ControlTypes.h"
#include "vcl/ListViewTypes.h"
#include "vcl/System.h"
#include "win/WinTypes.h"

#include <memory>

class TCustomListView;
class TListItem;
class TObject;
class TComponent;
class TFreeWatcher;

// Told when a click toggled an item's check box.
using TLVCheckChangedEvent = TClosure<void(TObject* Sender, TListItem* Item)>;

class CListViewExtension
{
public:
    class TTextPanel;

    CListViewExtension();
    // Cancels a pending notice and gives the bound list its own handlers back.
    virtual ~CListViewExtension();
    CListViewExtension(const CListViewExtension&) = delete;
    CListViewExtension& operator=(const CListViewExtension&) = delete;

    // Binds the extension to a list (null: to none). A list that goes away unbinds it.
    void Attach(TCustomListView* List);
    TCustomListView* List() const { return FList; }

    // The selected item, else the focused one, else null.
    TListItem* GetSelectedItem() const;
    // Items that are selected or focused.
    int GetSelectedCount() const;
    // Items whose check box is checked.
    int GetCheckedCount() const;
    // Whether the item at Index is selected or focused (false outside the list).
    bool IsItemSelected(int Index) const;

    void SetShowEmptyText(bool Value);
    void SetEmptyText(const String& Value);
    const String& EmptyText() const { return FEmptyText; }
    // The first line of the empty text becomes a bold title; takes effect with the next rebuild.
    void SetEmptyTextTitled(bool Value) { FTitled = Value; }
    // The empty-list panel while there is one (null otherwise).
    TTextPanel* Panel() const { return FPanel; }

    void SetWrapKeys(bool Value);
    void SetOnCheckChanged(const TLVCheckChangedEvent& Handler);
    // Between Lock and Unlock, check-box changes raise no notice (the window fills the list).
    void Lock() { FLocked = true; }
    void Unlock() { FLocked = false; }

    // Whether a selection notice waits for its time.
    bool SelectPending() const { return FTimerId != 0; }

    // Deliver the selection notice late.
    bool DelayedSelect = true;
    // How long, in milliseconds, the selection must stay unchanged.
    int SelectDelay = 1000;

private:
    static void DelayTimerProc(HWND Window, UINT Message, UINT_PTR TimerId, DWORD Time);
    void CancelDelayTimer();
    void DelayElapsed();
    void RebuildPanel();
    void ShowPanelIfEmpty(int Count);
    void UnhookList(bool Restore);
    void HookCheckNotices();
    void UnhookCheckNotices(bool Restore);
    void ComponentFreed(TComponent* Component);

    // The handlers installed on the list.
    void ListSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListInsert(TObject* Sender, TListItem* Item);
    void ListDeletion(TObject* Sender, TListItem* Item);
    void ListKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListChanging(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange);
    void ListChange(TObject* Sender, TListItem* Item, TItemChange Change);
    void ListResize(TObject* Sender);

    UINT_PTR FTimerId = 0;
    TLVSelectItemEvent FSavedSelectItem;
    TKeyEvent FSavedKeyUp;
    TKeyEvent FSavedKeyDown;
    TCustomListView* FList = nullptr;
    TListItem* FPendingItem = nullptr;
    bool FPendingSelected = false;
    String FEmptyText;
    bool FShowEmptyText = false;
    bool FWrapKeys = false;
    bool FTitled = false;
    TLVDeletedEvent FSavedInsert;
    TLVDeletedEvent FSavedDeletion;
    TNotifyEvent FSavedResize;
    TTextPanel* FPanel = nullptr;
    TLVCheckChangedEvent FOnCheckChanged;
    TLVChangeEvent FSavedChange;
    TLVChangingEvent FSavedChanging;
    bool FCheckHooked = false;
    bool FCheckPending = false;
    bool FCheckState = false;
    int FCheckIndex = -1;
    bool FLocked = false;
    std::unique_ptr<TFreeWatcher> FWatcher;
};
