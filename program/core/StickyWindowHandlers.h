#pragma once
// What a window that takes part in docking keeps for it: three method-pointer fields, one per
// window message that the docking manager takes over, and the record that points the manager at
// those fields.

#include "vcl/Closure.h"
#include "vcl/VclMessages.h"

// A handler for one window message of a docked window: the window's handle and its message record.
using TStickyMessageHandler = TClosure<void(HWND Window, TMessage& Message)>;

// Pointers to the three handler fields of a form: WM_WINDOWPOSCHANGING, WM_SYSCOMMAND,
// WM_EXITSIZEMOVE. The form's message dispatch sends each of those messages to the method in the
// matching field when it is set, and does nothing else with them.
struct _tagStickyWindowHandlers
{
    TStickyMessageHandler* OnWindowPosChanging = nullptr;
    TStickyMessageHandler* OnSysCommand = nullptr;
    TStickyMessageHandler* OnExitSizeMove = nullptr;
};
