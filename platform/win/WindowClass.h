#pragma once
// Window classes: the process's table of registered classes, found by name (case-insensitive) or
// atom.

#include "win/WindowTypes.h"

#include <memory>
#include <string>

namespace WinUser
{
class WindowClass
{
public:
    std::string Name;
    ATOM Atom = 0;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    int ClassExtra = 0;
    int WindowExtra = 0;
    HINSTANCE Instance = nullptr;
    HICON Icon = nullptr;
    HICON SmallIcon = nullptr;
    HCURSOR Cursor = nullptr;
    HBRUSH Background = nullptr;

    // The class named by a name or an atom, or null.
    static std::shared_ptr<const WindowClass> Find(LPCSTR nameOrAtom);
};
} // namespace WinUser

ATOM RegisterClass(const WNDCLASS* lpWndClass);
ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist.
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoEx(HINSTANCE hInstance, LPCSTR lpszClass, WNDCLASSEX* lpwcx);
// Copies the window's class name; returns its length without the terminator.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
