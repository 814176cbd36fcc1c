/*
 * Answers monitor queries for a single screen whose top left corner is 0,0. The lookups reduce a
 * window to its rectangle, and a rectangle or point to whether it touches the screen; Choose then
 * turns that and the caller's flags into the one handle or null.
 */
#include "win/Monitors.h"

#include "win/DisplayBackend.h"
#include "win/LastError.h"
#include "win/Rects.h"
#include "win/WindowPlacement.h"

#include <cstring>

namespace
{
const HMONITOR PrimaryMonitor = reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(0x10001));

RECT ScreenRect()
{
    const SIZE size = WinUser::ScreenSize();
    return RECT{0, 0, size.cx, size.cy};
}

HMONITOR Choose(bool onScreen, DWORD dwFlags)
{
    if (onScreen || dwFlags == MONITOR_DEFAULTTOPRIMARY || dwFlags == MONITOR_DEFAULTTONEAREST)
        return PrimaryMonitor;
    return nullptr;
}
} // namespace

SIZE WinUser::ScreenSize()
{
    if (auto backend = WinDisplay::CurrentDisplayBackend())
        return backend->ScreenSize();
    return SIZE{1920, 1080};
}

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags)
{
    // PtInRect leaves out the right and bottom edges, so on a 1920x1080 screen x = 1919 is on it
    // and x = 1920 is off.
    const RECT screen = ScreenRect();
    return Choose(PtInRect(&screen, pt) != FALSE, dwFlags);
}

HMONITOR MonitorFromRect(LPCRECT lprc, DWORD dwFlags)
{
    if (!lprc)
        return Choose(false, dwFlags);
    const RECT screen = ScreenRect();
    RECT common;
    const bool empty = IsRectEmpty(lprc) != FALSE;
    // An empty rectangle intersects nothing, so its top left corner decides instead.
    const bool onScreen = empty ? PtInRect(&screen, POINT{lprc->left, lprc->top}) != FALSE
                                : IntersectRect(&common, &screen, lprc) != FALSE;
    return Choose(onScreen, dwFlags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return Choose(false, dwFlags);
    return MonitorFromRect(&rect, dwFlags);
}

BOOL GetMonitorInfo(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
    if (hMonitor != PrimaryMonitor || !lpmi ||
        (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEX)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpmi->rcMonitor = ScreenRect();
    lpmi->rcWork = lpmi->rcMonitor;
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    // Only the larger size tells that the caller's structure has szDevice to write to.
    if (lpmi->cbSize == sizeof(MONITORINFOEX))
        std::strncpy(static_cast<MONITORINFOEX*>(lpmi)->szDevice, "\\\\.\\DISPLAY1", CCHDEVICENAME - 1);
    return TRUE;
}
