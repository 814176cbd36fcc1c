#pragma once
// The notification-area icon as a model the window system keeps: Shell_NotifyIcon adds, changes
// and removes icons (icon, tooltip, balloon with title and text, callback message); a backend (or
// a test) reads them and reports what the user did. Notices go to the icon's window as its
// callback message with wParam = the icon id and lParam = the mouse message or NIN_* notice; a
// balloon that nobody clicks ends after its time-out (10 to 30 seconds) with NIN_BALLOONTIMEOUT.

#include "win/WindowTypes.h"

#include <string>
#include <vector>

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr DWORD NIM_SETVERSION = 0x00000004;

constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;
constexpr UINT NIF_STATE = 0x00000008;
constexpr UINT NIF_INFO = 0x00000010;

constexpr DWORD NIIF_NONE = 0x00000000;
constexpr DWORD NIIF_INFO = 0x00000001;
constexpr DWORD NIIF_WARNING = 0x00000002;
constexpr DWORD NIIF_ERROR = 0x00000003;

constexpr LPARAM NIN_BALLOONSHOW = WM_USER + 2;
constexpr LPARAM NIN_BALLOONHIDE = WM_USER + 3;
constexpr LPARAM NIN_BALLOONTIMEOUT = WM_USER + 4;
constexpr LPARAM NIN_BALLOONUSERCLICK = WM_USER + 5;

struct NOTIFYICONDATA
{
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    char szTip[128] = {};
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char szInfo[256] = {};
    UINT uTimeout = 0; // also uVersion for NIM_SETVERSION
    char szInfoTitle[64] = {};
    DWORD dwInfoFlags = 0;
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData);

namespace WinShell
{
struct TrayIconState
{
    HWND Window = nullptr;
    UINT Id = 0;
    UINT CallbackMessage = 0;
    HICON Icon = nullptr;
    std::string Tip;
    bool BalloonShown = false;
    std::string BalloonTitle;
    std::string BalloonText;
    DWORD BalloonFlags = 0;
};

// The icons now in the notification area, in the order they were added.
std::vector<TrayIconState> TrayIcons();

// What the user did to an icon: a mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONUP...) or a click on
// its balloon. False when there is no such icon.
bool TrayIconMouse(HWND hwnd, UINT id, UINT mouseMessage);
bool TrayBalloonClicked(HWND hwnd, UINT id);
} // namespace WinShell
