/*
 * Turns a list box into the popup window of a combo box. It starts hidden; ShowAt places and shows
 * it without activating it, and CloseUp hides it again. Rows are drawn by the combo when its style
 * is owner-drawn, otherwise by the list box.
 */
#include "vcl/TComboBoxDropDown.h"

#include "vcl/TCustomComboBox.h"
#include "win/WindowPlacement.h"

TComboBoxDropDown::TComboBoxDropDown(TCustomComboBox* Combo) : TCustomListBox(nullptr), FCombo(Combo)
{
    SetVisible(false);
    SetTabStop(false);
}

void TComboBoxDropDown::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    // The inherited style is replaced, not extended: as a popup without a parent the list is not
    // clipped to the form that holds the combo.
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    Params.WndParent = nullptr;
    Params.WinClassName = "TComboBoxDropDown";
}

void TComboBoxDropDown::ShowAt(const TRect& ScreenRect)
{
    SetBounds(ScreenRect.left, ScreenRect.top, ScreenRect.Width(), ScreenRect.Height());
    // SWP_NOACTIVATE leaves the active window as it is, so the keyboard stays with the combo.
    SetWindowPos(Handle(), HWND_TOPMOST, ScreenRect.left, ScreenRect.top, ScreenRect.Width(), ScreenRect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    Repaint();
}

void TComboBoxDropDown::CloseUp()
{
    SetVisible(false);
    // Asking for Handle() could create a window just to hide it.
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

void TComboBoxDropDown::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (FCombo->Style() == csOwnerDrawFixed || FCombo->Style() == csOwnerDrawVariable)
    {
        // The list acts for its combo: the highlighted row has the focus while the combo has it.
        if (State.Contains(odSelected) && FCombo->Focused())
            State << odFocused;
        FCombo->DrawItemOn(Canvas(), Index, Rect, State, TRect(Rect.left, 2, Rect.right, Height() - 2));
    }
    else
        TCustomListBox::DrawItem(Index, Rect, State);
}
