#pragma once
// What the docking manager knows of one registered window.

#include "core/StickyWindowHandlers.h"
#include "win/WinTypes.h"

class TCustomForm;

struct _tagStickyWindowInfo
{
    RECT Rect{};          // the window's rectangle in screen pixels, as the manager knows it
    bool Visible = false; // whether the window is shown
    HWND Handle = nullptr;
    // The rectangle's edges minus those of the group rectangle.
    int OffsetLeft = 0;
    int OffsetTop = 0;
    int OffsetRight = 0;
    int OffsetBottom = 0;
    _tagStickyWindowHandlers Handlers; // where the window keeps its three handlers
    // What those fields held before the window was first registered.
    TStickyMessageHandler SavedOnWindowPosChanging;
    TStickyMessageHandler SavedOnSysCommand;
    TStickyMessageHandler SavedOnExitSizeMove;
    bool Confirmed = false;      // the dock level is final
    int DockLevel = -1;          // -1 free, 0 main window, n docked n links away from the main window
    TCustomForm* Form = nullptr; // the registered form, to know it when it is freed

    bool Docked() const { return Confirmed && DockLevel >= 0; }
};
