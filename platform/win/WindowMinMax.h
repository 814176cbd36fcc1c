#pragma once
// Size limits of a window (WM_GETMINMAXINFO). The window's procedure may change the defaults: the
// maximized size and position (the work area of the window's monitor), the smallest tracking size
// (nothing for frameless windows, SM_CXMIN x SM_CYMIN with a caption) and the largest (the
// screen). The move/size loop and maximizing always ask; SetWindowPos asks through the default
// handling of WM_WINDOWPOSCHANGING for windows with a sizing frame or without WS_POPUP/WS_CHILD.

#include "win/WindowTypes.h"

struct MINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

namespace WinUser
{
// Sends WM_GETMINMAXINFO with the defaults and returns what the procedure left.
MINMAXINFO QueryMinMaxInfo(HWND hwnd);
// Applies the tracking limits to a size.
void ClampToTrackSize(const MINMAXINFO& info, int& cx, int& cy);
// The default handling of WM_WINDOWPOSCHANGING: keeps a new size of a framed or overlapped
// window within its tracking limits.
void LimitWindowPos(HWND hwnd, WINDOWPOS& wp);
} // namespace WinUser
