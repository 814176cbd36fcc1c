#pragma once
// One window object: what the window system keeps per HWND. Fields are read and changed under
// WindowManager::Lock(); window procedures are never called with that lock held.

#include "win/WindowClass.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WinUser
{
class Window
{
public:
    HWND Handle = nullptr;
    DWORD ThreadId = 0;
    std::shared_ptr<const WindowClass> Class;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND Parent = nullptr; // the desktop for top-level windows
    HWND Owner = nullptr;
    std::vector<HWND> Children; // in z-order, topmost first
    RECT Rect;                  // in the parent's client coordinates (screen for top-level windows)
    std::string Text;
    HINSTANCE Instance = nullptr;
    LONG_PTR Id = 0;
    LONG_PTR UserData = 0;
    std::vector<BYTE> Extra;
    std::map<std::string, HANDLE> Props;

    bool Created = false;
    bool Destroying = false;
    bool Minimized = false;
    bool Maximized = false;
    RECT RestoreRect;

    // Painting: the part of the client area waiting for WM_PAINT, whether the background is to
    // be erased, and whether a WM_PAINT is already in the queue.
    bool HasInvalid = false;
    RECT Invalid;
    bool EraseNeeded = false;
    bool PaintQueued = false;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool IsVisibleFlag() const { return (Style & WS_VISIBLE) != 0; }
};
} // namespace WinUser
