#pragma once
// Making and destroying windows, and the window tree's relations and attributes.

#include "win/WindowClass.h"

// Makes a window of a registered class on the calling thread: WM_NCCREATE and WM_CREATE (with
// the CREATESTRUCT), then WM_SIZE and WM_MOVE, and WS_VISIBLE shows it. A child needs a parent;
// a top-level window given a parent is owned by that parent's top-level window. HWND_MESSAGE as
// parent makes a message-only window.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                         HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                          lpParam);
}
// Destroys the window, its owned windows and its children: WM_DESTROY goes to the window before
// its children, WM_NCDESTROY to the children before the window; then the handles are invalid.
// Only the owner thread may destroy a window (else ERROR_ACCESS_DENIED).
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetDesktopWindow();
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline LONG GetWindowLong(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
}
inline LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}

BOOL SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetProp(HWND hWnd, LPCSTR lpString);
HANDLE RemoveProp(HWND hWnd, LPCSTR lpString);

BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);

// The parent of a child window, the owner of a popup window, else null.
HWND GetParent(HWND hWnd);
// Null or the desktop makes the window top-level (its WS_CHILD style is the caller's to change):
// a child of the desktop has a surface of its own. The window keeps its coordinates, relative to
// the new parent's client area; the caller places it after the move.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetAncestor(HWND hwnd, UINT gaFlags);
BOOL IsChild(HWND hWndParent, HWND hWnd);
// Every descendant, in z-order, parents before their children; stops when the callback says so.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The top-level windows that the thread made, in z-order (message-only windows are not among
// them); stops when the callback says so. FALSE when the callback stopped it or the thread has
// none.
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
// A top-level window by class name (case-insensitive) and/or title; then those of the other
// processes of this user that announce theirs.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);

namespace WinUser
{
// FindWindow among this process's windows only.
HWND FindLocalWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
} // namespace WinUser

BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
