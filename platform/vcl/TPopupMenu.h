#pragma once
// A menu that pops up at a screen point (a control's right click when AutoPopup, or Popup in
// code). It shows a window of its own and runs until an item is chosen (mouse or Up/Down/Enter,
// Right/Left for submenus) or the menu is dismissed (Esc, a click outside); the chosen item's
// Click runs after the window closed. A submenu opens on a click, or when the pointer has rested
// on its item for the menu show delay, and closes when the pointer rests on another item of its
// menu as long.

#include "vcl/TMenu.h"

#include <memory>

class TPopupMenuWindow;

class TPopupMenu : public TMenu
{
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

    virtual void Popup(int X, int Y);
    // Closes a menu that is showing (nothing chosen).
    void CloseMenu();
    // Whether the menu is showing now.
    bool Showing() const { return FShowing; }

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup(TObject* Sender);
    // The window that shows the items of a menu or submenu.
    virtual std::unique_ptr<TPopupMenuWindow> CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages);

private:
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    bool FShowing = false;
    bool FCloseRequested = false;
};
