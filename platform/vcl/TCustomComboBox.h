#pragma once
// A combo box: a one-line field with a button that drops down a list of Items. csDropDownList
// and the owner-draw styles show the chosen item only; csDropDown lets the user type the text.
// Assigning ItemIndex, like choosing an item, raises OnClick and then OnChange (also when the
// index does not change). OnDropDown and OnCloseUp bracket the list being shown; the keyboard
// moves the choice (Up/Down, Home/End, F4 or Alt+Down to drop down, Enter to take, Escape to
// close). An item taken from the open list closes the list, raises OnClick, OnChange and OnSelect,
// and then OnCloseUp. The editable styles keep a selection of their text (SelStart/SelLength
// count characters; the caret stands at its end): typing and Backspace replace it, and a text
// set by code leaves the caret at its end with nothing selected.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

#include <memory>

class TStrings;
class TStringList;
class TComboBoxDropDown;

class TCustomComboBox : public TCustomControl
{
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value < 1 ? 1 : Value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    // The list window while dropped down (null otherwise).
    TComboBoxDropDown* DropDownList() const { return FDroppedDown ? FList.get() : nullptr; }

    int SelStart() const { return FSelStart; }
    void SetSelStart(int Value);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int Value);
    String SelText() const;
    void SelectAll();

    // Draws an item as the owner-draw styles do (OnDrawItem on Canvas), nothing of it outside Clip
    // (the field left of the button, or the drop-down list's inside).
    void DrawItemOn(TCanvas* ACanvas, int Index, const TRect& Rect, TOwnerDrawState State, const TRect& Clip);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    void CMTextChanged(TMessage& Message) override;
    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();
    // The user chose an item (from the list or with the keys).
    void ChooseItem(int Index);
    TRect ButtonRect() const;
    // Draws the editable styles' text in Area with the selection (in the given colours) and,
    // when focused, the caret, in the canvas's font and font colour.
    void PaintEditText(TCanvas* ACanvas, const TRect& Area, TColor SelectionColor, TColor SelectionTextColor);

private:
    void ItemsChanged(TObject* Sender);
    void SetSelection(int Start, int Length);
    void HideList();
    void PickFromList(int Index);
    // The item of the list under a screen point, or -1 when the point is outside the list.
    int ListItemAtScreen(const TPoint& ScreenPos) const;

    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TComboBoxDropDown> FList;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FItemHeight = 16;
    bool FDroppedDown = false;
    bool FSettingText = false;
    bool FIgnoreNextUp = false;
    int FSelStart = 0;
    int FSelLength = 0;
};
