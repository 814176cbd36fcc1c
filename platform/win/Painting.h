#pragma once
// Invalid areas and painting. Invalidating a window queues one WM_PAINT for it; BeginPaint hands
// out a device context over the window's part of its top-level surface (from the display
// backend), erases the background through WM_ERASEBKGND when asked, and validates the area;
// EndPaint shows the result.

#include "win/WindowTypes.h"

struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Adds a client rectangle (null: the whole client area) to the window's invalid area; visible
// children under it are invalidated too.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
// Removes the rectangle from the invalid area (the whole area when it covers it).
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// The bounds of the invalid area; FALSE when nothing is invalid.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND hWnd);

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A context over the whole client area (children clipped for WS_CLIPCHILDREN); null without a
// display backend.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

namespace WinUser
{
// Invalidates a window and every visible descendant (rect in the window's client coordinates).
void InvalidateTree(HWND hwnd, const RECT* rect, bool erase);
// Runs a queued WM_PAINT: skipped when the window was validated meanwhile.
LRESULT DispatchPaint(HWND hwnd);
} // namespace WinUser
