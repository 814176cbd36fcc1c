/*
 * Keeps the active window, the focus and the capture as three handles in WindowManager, read and
 * changed under its lock. A change is stored first and its messages are sent after the lock is
 * released, so handlers already see the new state. SetActiveWindow, SetForegroundWindow and
 * SetFocus reduce a window to its top-level one with RootOf and pass that to Activate.
 */
#include "win/Activation.h"

#include "win/DisplayBackend.h"
#include "win/InstanceChannel.h"
#include "win/LastError.h"
#include "win/WindowLifetime.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <mutex>

namespace WinUser
{
namespace
{
// Null for an unknown or dying window, for the two root windows, and for a window whose top-level
// ancestor does not hang directly from the desktop.
HWND RootOf(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    if (!window || window->Destroying || hwnd == manager.Desktop() || hwnd == manager.MessageRoot())
        return nullptr;
    Window* top = manager.TopLevelOf(*window);
    return top && top->Parent == manager.Desktop() ? top->Handle : nullptr;
}

bool IsMinimized(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    return window && window->Minimized;
}
} // namespace

// Takes topLevel as given: the callers here pass null or a result of RootOf.
void Activate(HWND topLevel, WORD how, bool bringToTop)
{
    auto& manager = WindowManager::Instance();
    HWND old = nullptr;
    std::vector<HWND> everyTopLevel;
    {
        std::lock_guard guard(manager.Lock());
        old = manager.Active;
        // Also ends nested calls: a handler that focuses a child of the window being activated
        // finds it already active.
        if (old == topLevel)
            return;
        manager.Active = topLevel;
        if (topLevel && bringToTop)
            if (Window* window = manager.Get(topLevel))
                manager.PlaceInZOrder(*window, HWND_TOP);
        // A copy taken under the lock, because handlers run by the sends below may create or
        // destroy windows.
        everyTopLevel = manager.TopLevel();
    }
    if (topLevel && bringToTop)
        WinDisplay::SyncSurfaceOrder();
    WinDisplay::SyncActiveSurface(topLevel);
    if (old && IsWindow(old))
    {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimized(old) ? 1 : 0),
                    reinterpret_cast<LPARAM>(topLevel));
    }
    // True when exactly one of the two is null: going from none to a window sends TRUE, from a
    // window to none FALSE, and from one window to another nothing.
    if (!old != !topLevel)
        for (HWND hwnd : everyTopLevel)
            SendMessage(hwnd, WM_ACTIVATEAPP, topLevel ? TRUE : FALSE, 0);
    if (topLevel)
    {
        SendMessage(topLevel, WM_NCACTIVATE, TRUE, 0);
        SendMessage(topLevel, WM_ACTIVATE, MAKEWPARAM(how, IsMinimized(topLevel) ? 1 : 0),
                    reinterpret_cast<LPARAM>(old));
    }
    else if (GetFocus())
    {
        // The null handle skips the activating part of SetFocus, so this does not come back into
        // Activate.
        SetFocus(nullptr);
    }
}
} // namespace WinUser

HWND SetActiveWindow(HWND hWnd)
{
    const HWND old = GetActiveWindow();
    if (hWnd && !IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    WinUser::Activate(hWnd ? WinUser::RootOf(hWnd) : nullptr, WA_ACTIVE, true);
    return old;
}

HWND GetActiveWindow()
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    return manager.Active;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    // Tested first, since RootOf looks only in this process's WindowManager.
    if (WinUser::WindowManager::IsForeignHandle(hWnd))
        return WinUser::InstanceChannel::Instance().SetForegroundRemote(hWnd) ? TRUE : FALSE;
    const HWND root = WinUser::RootOf(hWnd);
    if (!root)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WinUser::Activate(root, WA_ACTIVE, true);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND SetFocus(HWND hWnd)
{
    auto& manager = WinUser::WindowManager::Instance();
    if (hWnd)
    {
        {
            std::lock_guard guard(manager.Lock());
            WinUser::Window* window = manager.Get(hWnd);
            if (!window || window->Destroying || hWnd == manager.Desktop() || hWnd == manager.MessageRoot())
            {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // A disabled window is refused without setting an error, and before any activation.
            if (window->Style & WS_DISABLED)
                return nullptr;
        }
        const HWND root = WinUser::RootOf(hWnd);
        if (root && GetActiveWindow() != root)
            WinUser::Activate(root, WA_ACTIVE, true);
    }
    HWND old = nullptr;
    {
        // Focus is read only now because handlers run by Activate may have moved it.
        std::lock_guard guard(manager.Lock());
        old = manager.Focus;
        if (old == hWnd)
            return old;
        manager.Focus = hWnd;
    }
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus again; the new window is told only if it
    // still has it.
    if (hWnd && GetFocus() == hWnd)
        SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    return manager.Focus;
}

HWND SetCapture(HWND hWnd)
{
    auto& manager = WinUser::WindowManager::Instance();
    HWND old = nullptr;
    {
        std::lock_guard guard(manager.Lock());
        WinUser::Window* window = manager.Get(hWnd);
        if (!window || window->Destroying)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        old = manager.Capture;
        manager.Capture = hWnd;
    }
    // Capturing again for the same window sends nothing.
    if (old && old != hWnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL ReleaseCapture()
{
    auto& manager = WinUser::WindowManager::Instance();
    HWND old = nullptr;
    {
        std::lock_guard guard(manager.Lock());
        old = manager.Capture;
        manager.Capture = nullptr;
    }
    // Capture is already cleared here, so a handler asking GetCapture does not find the old
    // window. Without a capture the call still succeeds.
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    return manager.Capture;
}
