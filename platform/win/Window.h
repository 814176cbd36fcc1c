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

    // The window's shape (SetWindowRgn): rectangles in window coordinates whose union is the part
    // of the window that is drawn and takes the mouse; the whole rectangle without one.
    bool HasRegion = false;
    std::vector<RECT> Region;

    // Whether a point in window coordinates lies in the window's shape (its rectangle is not
    // checked).
    bool ShapeContains(POINT pt) const
    {
        if (!HasRegion)
            return true;
        for (const RECT& r : Region)
            if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
                return true;
        return false;
    }

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool IsVisibleFlag() const { return (Style & WS_VISIBLE) != 0; }
};
} // namespace WinUser
