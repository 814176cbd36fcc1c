/*
 * Creates windows and takes them down again, driving both through messages to the window
 * procedure. Creation enters a record in the WindowManager table, sends the creation messages and
 * gives a top-level window its display surface in between; destruction hides the window, moves
 * capture, focus and activation away, then notifies the tree and removes the records. The
 * manager's lock is held just for short blocks and released before a message is sent, because a
 * handler may call back into these functions. For the same reason code after a send looks the
 * window up again by handle instead of keeping a pointer.
 */
#include "win/WindowLifetime.h"

#include "win/Activation.h"
#include "win/DisplayBackend.h"
#include "win/InstanceChannel.h"
#include "win/LastError.h"
#include "win/Painting.h"
#include "win/Thread.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

// These stand in for CW_USEDEFAULT on windows without WS_CHILD; a child gets 0 instead.
constexpr int DefaultX = 100;
constexpr int DefaultY = 100;
constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

// Takes a destroyed window out of the system: timers, surface, table entry.
void Forget(HWND hwnd, bool topLevel)
{
    WinKernel::KillTimersOfWindow(hwnd);
    // The backend is called before the lock is taken, since the lock must not be held while the
    // backend runs.
    if (topLevel)
        if (auto backend = WinDisplay::CurrentDisplayBackend())
            backend->DestroySurface(hwnd);
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    manager.Remove(hwnd);
}

// Works from the top down. The child list is copied after the window's own WM_DESTROY, so children
// that its handler destroyed are no longer in it.
void SendDestroy(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hwnd))
            children = window->Children;
    }
    for (HWND child : children)
    {
        {
            auto& manager = WindowManager::Instance();
            std::lock_guard guard(manager.Lock());
            Window* window = manager.Get(child);
            // An earlier handler may have removed this child, or its own DestroyWindow may already
            // be under way; either way it must not be started a second time.
            if (!window || window->Destroying)
                continue;
            // With the mark set, a DestroyWindow call on this child from inside a handler returns
            // TRUE at once and leaves the work to this pass.
            window->Destroying = true;
        }
        SendDestroy(child);
    }
}

// Works from the bottom up: for A with child B and grandchild C the order is C, B, A. The list has
// to be a copy because Forget erases each child from its parent's list during the loop.
void SendNcDestroy(HWND hwnd, bool topLevel)
{
    std::vector<HWND> children;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hwnd))
            children = window->Children;
    }
    for (HWND child : children)
        SendNcDestroy(child, false);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd, topLevel);
}
} // namespace

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    WinUser::InstallWindowHooks();
    auto cls = WinUser::WindowClass::Find(lpClassName);
    if (!cls)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto& manager = WindowManager::Instance();
    const bool child = (dwStyle & WS_CHILD) != 0;
    const bool messageOnly = hWndParent == HWND_MESSAGE;
    if (child && (!hWndParent || messageOnly))
    {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (hWndParent && !messageOnly && !IsWindow(hWndParent))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The queue comes before the table entry, so a failure here leaves no window to undo.
    if (!WinKernel::EnsureThreadQueue())
        return nullptr;

    HWND hwnd = nullptr;
    bool topLevel = false;
    RECT rect;
    {
        std::lock_guard guard(manager.Lock());
        // Without WS_CHILD a given parent acts as owner, and the window itself hangs under the
        // desktop.
        HWND parent = child ? hWndParent : messageOnly ? manager.MessageRoot() : manager.Desktop();
        auto window = manager.Add(parent);
        hwnd = window->Handle;
        window->ThreadId = GetCurrentThreadId();
        window->Class = cls;
        window->Proc = cls->Proc;
        // WS_VISIBLE is held back until the end, where the window is shown through ShowWindow or
        // SetWindowPos. The CREATESTRUCT still carries the style as the caller passed it.
        window->Style = (dwStyle & ~WS_VISIBLE) | (child ? 0 : WS_CLIPSIBLINGS);
        window->ExStyle = dwExStyle;
        window->Text = lpWindowName ? lpWindowName : "";
        window->Instance = hInstance;
        window->Extra.assign(static_cast<std::size_t>(cls->WindowExtra), 0);
        // For a child the menu argument carries its numeric id.
        if (child)
            window->Id = reinterpret_cast<LONG_PTR>(hMenu);
        else if (hWndParent && !messageOnly)
            if (Window* owner = manager.Get(hWndParent))
                window->Owner = manager.TopLevelOf(*owner)->Handle;
        // X alone decides whether both coordinates take defaults, and nWidth does so for both
        // sizes. A top-level window with X = CW_USEDEFAULT, nWidth 300 and nHeight 200 gets the
        // rectangle 100, 100, 400, 300, whatever Y says. Negative sizes become 0.
        const bool defaultPos = X == CW_USEDEFAULT;
        const bool defaultSize = nWidth == CW_USEDEFAULT;
        const int x = defaultPos ? (child ? 0 : DefaultX) : X;
        const int y = defaultPos ? (child ? 0 : DefaultY) : Y;
        const int w = defaultSize ? (child ? 0 : DefaultWidth) : std::max(0, nWidth);
        const int h = defaultSize ? (child ? 0 : DefaultHeight) : std::max(0, nHeight);
        window->Rect = RECT{x, y, x + w, y + h};
        rect = window->Rect;
        topLevel = parent == manager.Desktop();
        // Add put the window in front of everything; this moves it below the topmost windows
        // unless it is topmost itself.
        if (topLevel)
            manager.PlaceInZOrder(*window, (dwExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    // Position and size come from the resolved rectangle, so handlers see real numbers rather than
    // CW_USEDEFAULT.
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    // A zero answer cancels the creation. No surface exists yet, so Forget is told to leave the
    // backend alone, and WM_DESTROY is not sent.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
    {
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        Forget(hwnd, false);
        return nullptr;
    }
    {
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hwnd))
            window->Created = true;
    }
    // Children and message-only windows skip this; neither gets a surface of its own.
    if (topLevel)
    {
        if (auto backend = WinDisplay::CurrentDisplayBackend())
        {
            backend->CreateSurface(hwnd, rect, dwExStyle);
            WinDisplay::SyncSurfaceTitle(hwnd);
        }
        WinUser::InstanceChannel::Instance().Announce();
    }
    // From here on the window is complete enough for the full teardown, so a refusal goes through
    // DestroyWindow, which also removes the surface.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window while still returning success.
    if (!IsWindow(hwnd))
        return nullptr;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cs.cx), static_cast<WORD>(cs.cy)));
    SendMessage(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(cs.x, cs.y));
    if (dwStyle & WS_VISIBLE)
    {
        if (dwStyle & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_MAXIMIZE);
        else if (child)
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Marks the window first, then deals with owned windows, visibility, capture, focus and
// activation, and only then sends the destroy messages. The mark makes a nested call for the same
// window return TRUE without repeating the work.
BOOL DestroyWindow(HWND hWnd)
{
    auto& manager = WindowManager::Instance();
    bool topLevel = false;
    bool visible = false;
    std::vector<HWND> owned;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        if (!window || hWnd == manager.Desktop() || hWnd == manager.MessageRoot())
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->ThreadId != GetCurrentThreadId())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (window->Destroying)
            return TRUE;
        window->Destroying = true;
        topLevel = window->Parent == manager.Desktop();
        visible = window->IsVisibleFlag();
        // Owned windows are just collected here, because destroying them sends messages and the
        // lock is held.
        if (topLevel)
            for (HWND other : manager.TopLevel())
                if (Window* w = manager.Get(other); w && w->Owner == hWnd && !w->Destroying)
                    owned.push_back(other);
    }
    // Destroying one owned window can take a later one with it, so each handle is checked again.
    // Windows of other threads are passed over, as DestroyWindow would refuse them.
    for (HWND hwnd : owned)
        if (IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
            DestroyWindow(hwnd);
    if (visible)
    {
        // The window leaves the screen as a hide would.
        {
            std::lock_guard guard(manager.Lock());
            if (Window* window = manager.Get(hWnd))
                window->Destroying = false;
        }
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hWnd))
            window->Destroying = true;
    }
    // Focus and capture inside the window go with it.
    bool releaseCapture = false;
    bool dropFocus = false;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        // The mark was cleared for the hide, so a handler could destroy the window completely in
        // the meantime; then nothing is left to do.
        if (!window)
            return TRUE;
        // IsAncestor does not count a window as its own ancestor, hence the separate comparison
        // with hWnd.
        auto inside = [&](HWND h) {
            Window* w = manager.Get(h);
            return h && (h == hWnd || (w && manager.IsAncestor(hWnd, *w)));
        };
        releaseCapture = inside(manager.Capture);
        dropFocus = inside(manager.Focus);
    }
    if (releaseCapture)
        ReleaseCapture();
    if (dropFocus)
    {
        std::lock_guard guard(manager.Lock());
        manager.Focus = nullptr;
    }
    if (topLevel && GetActiveWindow() == hWnd)
    {
        // A visible owner is the first choice for activation. Otherwise it is the frontmost
        // top-level window that is visible, not minimized and neither a tool nor a no-activate
        // window. Once next is set the loop skips the rest, and it stays null if none fits.
        HWND next = nullptr;
        {
            std::lock_guard guard(manager.Lock());
            Window* window = manager.Get(hWnd);
            HWND owner = window ? window->Owner : nullptr;
            Window* o = manager.Get(owner);
            if (o && o->IsVisibleFlag() && !o->Destroying)
                next = owner;
            for (HWND other : manager.TopLevel())
            {
                Window* w = manager.Get(other);
                if (next || !w || other == hWnd || w->Destroying || !w->IsVisibleFlag() || w->Minimized ||
                    (w->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
                    continue;
                next = other;
            }
        }
        WinUser::Activate(next, WA_ACTIVE, false);
    }
    SendDestroy(hWnd);
    HWND parent = nullptr;
    RECT rect;
    {
        // Parent and rectangle are saved now because SendNcDestroy removes the record. If the
        // window is already gone, parent stays null and rect is not read.
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hWnd))
        {
            parent = window->Parent;
            rect = window->Rect;
        }
    }
    SendNcDestroy(hWnd, topLevel);
    if (topLevel)
        WinDisplay::SyncSurfaceOrder();
    else if (visible && parent)
        InvalidateRect(parent, &rect, TRUE);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    if (WindowManager::IsForeignHandle(hWnd))
        return WinUser::InstanceChannel::Instance().IsRemoteWindow(hWnd) ? TRUE : FALSE;
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    // A window being destroyed still counts until Forget removes it. An entry without a thread id
    // does not; CreateWindowEx sets the id under the same lock as Add.
    return window && window->ThreadId != 0 ? TRUE : FALSE;
}

HWND GetDesktopWindow()
{
    return WindowManager::Instance().Desktop();
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    // A handle of another process is not in this table, so it fails here; any window that is found
    // reports this process's id.
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (lpdwProcessId)
        *lpdwProcessId = static_cast<DWORD>(getpid());
    return window->ThreadId;
}
