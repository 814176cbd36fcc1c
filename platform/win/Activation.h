#pragma once
// The active (and foreground) window, the keyboard focus and the mouse capture. This system keeps
// one of each per process.

#include "win/WindowTypes.h"

HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
// Activates the window's top-level window; a window of another process is asked to come to the
// front itself.
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hWnd);

// Moves the focus (WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one), activating the
// new window's top-level window first. Returns the previous focus window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();

HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

namespace WinUser
{
// Makes a top-level window (or none) the active one, with the messages of the change.
void Activate(HWND topLevel, WORD how, bool bringToTop);
} // namespace WinUser
