#pragma once
// Monitors: one, of the display backend's screen size (1920x1080 without a backend), whose work
// area is the whole screen.

#include "win/WinTypes.h"

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFO
{
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};
using LPMONITORINFO = MONITORINFO*;

struct MONITORINFOEX : MONITORINFO
{
    MONITORINFOEX() { cbSize = sizeof(MONITORINFOEX); }
    char szDevice[CCHDEVICENAME] = {};
};

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
HMONITOR MonitorFromRect(LPCRECT lprc, DWORD dwFlags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
// Accepts MONITORINFO and MONITORINFOEX (by cbSize).
BOOL GetMonitorInfo(HMONITOR hMonitor, LPMONITORINFO lpmi);

namespace WinUser
{
// The screen size from the backend.
SIZE ScreenSize();
} // namespace WinUser
