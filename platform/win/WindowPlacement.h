#pragma once
// Position, size, z-order and visibility of windows, and coordinate mapping. Windows have no
// frame here: the client area is the whole window rectangle.

#include "win/WindowTypes.h"

// Sends WM_WINDOWPOSCHANGING (whose WINDOWPOS the handler may change), applies the result, then
// sends WM_WINDOWPOSCHANGED (the default handling of which sends WM_MOVE and WM_SIZE). For a
// window of another thread the change runs on that thread.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
HDWP BeginDeferWindowPos(int nNumWindows);
// Adds a change to the batch; on a bad window the batch is dropped and null returned.
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Maps points from one window's client coordinates to another's (null: the screen). Returns the
// horizontal offset in the low word and the vertical one in the high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO pwi);

// The deepest visible window at a screen point (click-through layered windows are skipped); the
// search stops at a disabled window: a disabled top-level window is found itself, a disabled
// child gives its parent.
HWND WindowFromPoint(POINT Point);
// The child of a window at a point of its client area, the window itself when no child is there,
// null when the point is outside.
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
