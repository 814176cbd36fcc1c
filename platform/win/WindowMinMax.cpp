/*
 * Works out how large and how small a window may be and forces sizes into those limits.
 * QueryMinMaxInfo fills in defaults from the monitor and system metrics, then lets the window
 * procedure overwrite them; LimitWindowPos applies the answer to a pending placement. Nothing is
 * cached, so each query sends a message.
 */
#include "win/WindowMinMax.h"

#include "win/Monitors.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace WinUser
{
MINMAXINFO QueryMinMaxInfo(HWND hwnd)
{
    MINMAXINFO info{};
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    info.ptReserved = POINT{rect.left, rect.top};
    MONITORINFO monitor;
    GetMonitorInfo(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    info.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    // Relative to the monitor, as the maximized position is.
    info.ptMaxPosition = POINT{work.left - monitor.rcMonitor.left, work.top - monitor.rcMonitor.top};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    // WS_CAPTION is two bits, and WS_BORDER alone sets one of them, hence the full comparison.
    if ((style & WS_CAPTION) == WS_CAPTION)
        info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // The procedure writes into this local, which is sound because SendMessage waits.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

void ClampToTrackSize(const MINMAXINFO& info, int& cx, int& cy)
{
    // The minimum is applied last and wins over a smaller maximum: 120 with limits 150 to 100
    // gives 150.
    cx = std::max<int>(std::min<int>(cx, info.ptMaxTrackSize.x), info.ptMinTrackSize.x);
    cy = std::max<int>(std::min<int>(cy, info.ptMaxTrackSize.y), info.ptMinTrackSize.y);
}

void LimitWindowPos(HWND hwnd, WINDOWPOS& wp)
{
    if (wp.flags & SWP_NOSIZE)
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (!((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) || (style & WS_MINIMIZE))
        return;
    ClampToTrackSize(QueryMinMaxInfo(hwnd), wp.cx, wp.cy);
}
} // namespace WinUser
