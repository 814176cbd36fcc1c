/*
 * Moves, sizes, orders, shows and hides windows, and answers where they are and which one lies
 * under a point. ShowWindow, MoveWindow and the deferred batches all end in SetWindowPos, which
 * runs on the window's own thread, offers the request to the procedure, commits it under the
 * manager's lock and then updates surfaces, painting and activation. Messages are sent with that
 * lock released, so a window has to be looked up again afterwards. Top-level rectangles are in
 * screen coordinates, child rectangles relative to the parent.
 */
#include "win/WindowPlacement.h"

#include "win/Activation.h"
#include "win/DisplayBackend.h"
#include "win/LastError.h"
#include "win/Monitors.h"
#include "win/Painting.h"
#include "win/Rects.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowMinMax.h"

#include <algorithm>
#include <mutex>
#include <set>

// The record behind an HDWP handle. It lives from BeginDeferWindowPos until EndDeferWindowPos, or
// until a DeferWindowPos call fails on a bad window.
struct HDWP__
{
    std::vector<WINDOWPOS> Items;
};

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

// A window already being destroyed counts as missing here, so placement calls on it fail with
// ERROR_INVALID_WINDOW_HANDLE.
DWORD OwnerThreadOf(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    return window && !window->Destroying ? window->ThreadId : 0;
}

// Runs a placement call on the window's own thread.
template <class Call>
BOOL OnOwnerThread(HWND hwnd, Call call, bool& handled)
{
    // When handled stays false, the caller owns the window and must do the work itself; the
    // returned FALSE then means nothing. When it is true, the return value is the final answer.
    handled = false;
    const DWORD owner = OwnerThreadOf(hwnd);
    if (owner == 0)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        handled = true;
        return FALSE;
    }
    if (owner == GetCurrentThreadId())
        return FALSE;
    handled = true;
    BOOL result = FALSE;
    // The call re-enters the same public function on the owner, where the thread test above
    // matches, so the handover happens once.
    if (!RunOnThreadAndWait(owner, [&] { result = call(); }))
        return FALSE;
    return result;
}

// The next visible top-level window that may take the activation from one being hidden.
HWND NextActivatable(HWND leaving)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(leaving);
    // The owner of the leaving window comes first, so closing a dialog leads back to the window it
    // belongs to, if that is visible and not minimized.
    if (window && window->Owner)
        if (Window* owner = manager.Get(window->Owner); owner && owner->IsVisibleFlag() && !owner->Minimized)
            return owner->Handle;
    for (HWND hwnd : manager.TopLevel())
    {
        Window* candidate = manager.Get(hwnd);
        // Otherwise the first suitable window in the manager's order is taken. Tool windows and
        // those marked WS_EX_NOACTIVATE are passed over; null comes back when none is left.
        if (hwnd != leaving && candidate && candidate->IsVisibleFlag() && !candidate->Minimized &&
            !(candidate->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
            return hwnd;
    }
    return nullptr;
}

// A disabled window takes the point itself: nothing inside it gets input (a disabled child gives
// the point to its parent).
HWND DeepestAt(WindowManager& manager, Window& window, POINT pt)
{
    if (window.Style & WS_DISABLED)
        return window.Handle;
    // The first child that contains the point wins, so the result depends on Children being
    // ordered front to back.
    for (HWND child : window.Children)
    {
        Window* c = manager.Get(child);
        if (!c || !c->IsVisibleFlag())
            continue;
        const RECT rect = manager.ScreenRect(*c);
        // The rectangle is in screen coordinates but the shape is relative to the child's corner:
        // point (130, 75) in a child at (100, 50) is tested as (30, 25).
        if (!PtInRect(&rect, pt) || !c->ShapeContains(POINT{pt.x - rect.left, pt.y - rect.top}))
            continue;
        if (c->Style & WS_DISABLED)
            return window.Handle;
        // Once a child is chosen the search stays inside it; siblings further back are not tried.
        return DeepestAt(manager, *c, pt);
    }
    return window.Handle;
}
} // namespace

// Fills a WINDOWPOS, commits what the procedure leaves in it, then acts on what really changed.
// Two sets of flags are in play: wp.flags, which the procedure may rewrite, decides moving,
// sizing, ordering and visibility, while the caller's uFlags decides redrawing and activation.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    bool handled = false;
    const BOOL marshalled = OnOwnerThread(
        hWnd, [&] { return SetWindowPos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags); }, handled);
    if (handled)
        return marshalled;

    auto& manager = WindowManager::Instance();
    WINDOWPOS wp;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        if (!window || hWnd == manager.Desktop())
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wp.hwnd = hWnd;
        wp.hwndInsertAfter = hWndInsertAfter;
        // Arguments that the flags tell us to ignore are replaced by the current geometry, so the
        // procedure sees true values instead of the caller's fillers.
        wp.x = (uFlags & SWP_NOMOVE) ? window->Rect.left : X;
        wp.y = (uFlags & SWP_NOMOVE) ? window->Rect.top : Y;
        wp.cx = (uFlags & SWP_NOSIZE) ? window->Rect.right - window->Rect.left : cx;
        wp.cy = (uFlags & SWP_NOSIZE) ? window->Rect.bottom - window->Rect.top : cy;
        wp.flags = uFlags;
    }
    // Here the procedure may edit wp, and the default handling clamps the size. The lock is free,
    // since the procedure may call back into this code.
    if (!(uFlags & SWP_NOSENDCHANGING))
        SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));

    bool moved = false, sized = false, reordered = false, shown = false, hidden = false;
    bool topLevel = false, visibleNow = false, noActivate = false;
    HWND parent = nullptr;
    RECT oldRect;
    {
        std::lock_guard guard(manager.Lock());
        // The procedure may have destroyed the window during the message, so the earlier pointer
        // must not be reused.
        Window* window = manager.Get(hWnd);
        if (!window)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        oldRect = window->Rect;
        RECT rect = window->Rect;
        if (!(wp.flags & SWP_NOMOVE))
        {
            // Shifts both corners and so keeps the size; the sizing step below then measures from
            // the new corner.
            OffsetRect(&rect, wp.x - rect.left, wp.y - rect.top);
        }
        if (!(wp.flags & SWP_NOSIZE))
        {
            // Negative sizes become zero, which keeps right and bottom from falling before left
            // and top.
            rect.right = rect.left + std::max(0, wp.cx);
            rect.bottom = rect.top + std::max(0, wp.cy);
        }
        // Compared with the old rectangle rather than read from the flags, so a move to the same
        // place causes no repaint.
        moved = rect.left != oldRect.left || rect.top != oldRect.top;
        sized = rect.right - rect.left != oldRect.right - oldRect.left ||
                rect.bottom - rect.top != oldRect.bottom - oldRect.top;
        window->Rect = rect;
        if (!(wp.flags & SWP_NOZORDER))
            reordered = manager.PlaceInZOrder(*window, wp.hwndInsertAfter);
        // shown and hidden record a change, not a request: showing a visible window leaves shown
        // false.
        if ((wp.flags & SWP_SHOWWINDOW) && !window->IsVisibleFlag())
        {
            window->Style |= WS_VISIBLE;
            shown = true;
        }
        if ((wp.flags & SWP_HIDEWINDOW) && window->IsVisibleFlag())
        {
            window->Style &= ~WS_VISIBLE;
            hidden = true;
        }
        parent = window->Parent;
        topLevel = parent == manager.Desktop();
        visibleNow = window->IsVisibleFlag();
        noActivate = (window->ExStyle & WS_EX_NOACTIVATE) != 0;
        // wp now takes the committed geometry, which WM_WINDOWPOSCHANGED reports below.
        wp.x = rect.left;
        wp.y = rect.top;
        wp.cx = rect.right - rect.left;
        wp.cy = rect.bottom - rect.top;
    }
    // Tells the receiver of WM_WINDOWPOSCHANGED that position or size stayed the same even when
    // the caller asked for a change.
    if (!moved)
        wp.flags |= SWP_NOMOVE;
    if (!sized)
        wp.flags |= SWP_NOSIZE;

    if (topLevel)
    {
        WinDisplay::SyncSurface(hWnd);
        // The surface order depends on stacking and visibility, so a plain move or resize skips
        // it.
        if (reordered || shown || hidden)
            WinDisplay::SyncSurfaceOrder();
    }
    if (!(uFlags & SWP_NOREDRAW))
    {
        // A top-level window that was just moved or restacked is not repainted; a child in the
        // same case is.
        if (visibleNow && (shown || sized || (moved && !topLevel) || (reordered && !topLevel)))
            WinUser::InvalidateTree(hWnd, nullptr, true);
        // The parent must repaint the area the child has left. oldRect can be passed as it is
        // because a child's rectangle is relative to its parent.
        if (!topLevel && parent && (hidden || ((moved || sized) && visibleNow)))
            InvalidateRect(parent, &oldRect, TRUE);
    }
    // Hiding the active window would leave the activation on something invisible, so it passes to
    // another window or to none.
    if (hidden && topLevel && GetActiveWindow() == hWnd)
        WinUser::Activate(NextActivatable(hWnd), WA_ACTIVE, false);
    // Activation is the default: a caller that merely moves or resizes a visible top-level window
    // must pass SWP_NOACTIVATE to leave the focus alone.
    if (!(uFlags & SWP_NOACTIVATE) && topLevel && visibleNow && !noActivate)
        WinUser::Activate(hWnd, WA_ACTIVE, false);
    SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // SWP_NOZORDER makes the null insert-after value irrelevant, so the stacking order is kept.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

namespace
{
std::mutex& DeferLock()
{
    static std::mutex lock; // guards DeferBatches()
    return lock;
}
// The handles now in use. Looking a handle up by its pointer value lets an unknown one be refused
// without reading through it.
std::set<HDWP>& DeferBatches()
{
    static std::set<HDWP> batches;
    return batches;
}
} // namespace

HDWP BeginDeferWindowPos(int nNumWindows)
{
    if (nNumWindows < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* batch = new HDWP__;
    // The count is a hint for the reservation; a batch may grow past it.
    batch->Items.reserve(static_cast<std::size_t>(nNumWindows));
    std::lock_guard guard(DeferLock());
    DeferBatches().insert(batch);
    return batch;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    std::lock_guard guard(DeferLock());
    if (!DeferBatches().count(hWinPosInfo))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!IsWindow(hWnd))
    {
        // One bad window ends the whole batch: the items gathered so far are dropped and the
        // handle is gone, so the caller must not pass it to EndDeferWindowPos.
        DeferBatches().erase(hWinPosInfo);
        delete hWinPosInfo;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Nothing moves yet. Entries are kept in call order, and a window added twice is placed twice.
    hWinPosInfo->Items.push_back(WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    std::unique_ptr<HDWP__> batch;
    {
        std::lock_guard guard(DeferLock());
        // Removing the handle under the lock decides who owns the batch, so a second call with it
        // gets ERROR_INVALID_HANDLE instead of deleting it again.
        if (!DeferBatches().erase(hWinPosInfo))
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        batch.reset(hWinPosInfo);
    }
    BOOL all = TRUE;
    // Runs without the batch lock, as each placement sends messages whose handlers may start
    // batches of their own. A failure does not stop the rest; it just turns the result to FALSE.
    for (const WINDOWPOS& item : batch->Items)
        if (!SetWindowPos(item.hwnd, item.hwndInsertAfter, item.x, item.y, item.cx, item.cy, item.flags))
            all = FALSE;
    return all;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    bool handled = false;
    const BOOL marshalled = OnOwnerThread(
        hWnd, [&] { return ShowWindow(hWnd, nCmdShow); }, handled);
    if (handled)
        return marshalled;
    auto& manager = WindowManager::Instance();
    bool wasVisible = false, minimized = false, maximized = false, topLevel = false;
    RECT restore;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        wasVisible = window->IsVisibleFlag();
        minimized = window->Minimized;
        maximized = window->Maximized;
        restore = window->RestoreRect;
        topLevel = window->Parent == manager.Desktop();
    }
    // Changes the state flags under a short lock, released before the SetWindowPos calls that
    // follow.
    auto setState = [&](bool min, bool max) {
        std::lock_guard guard(manager.Lock());
        if (Window* window = manager.Get(hWnd))
        {
            // The normal rectangle is saved only on leaving the normal state. Going from minimized
            // to maximized would otherwise store a rectangle that is not the one to restore.
            if (!window->Minimized && !window->Maximized && (min || max))
                window->RestoreRect = window->Rect;
            window->Minimized = min;
            window->Maximized = max;
        }
    };
    const UINT noChange = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    switch (nCmdShow)
    {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, noChange | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    {
        // WM_SHOWWINDOW goes out before the window becomes visible, and is left out when it
        // already was.
        if (!wasVisible)
            SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // Keeping the maximized flag lets SW_RESTORE bring the window back maximized. Rect is not
        // touched by minimizing.
        setState(true, maximized);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, noChange | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        // Needed for a window that was already visible: SetWindowPos then sees no change in order
        // or visibility and skips this step.
        WinDisplay::SyncSurfaceOrder();
        // SW_SHOWMINIMIZED leaves the activation where it is; the other two commands pass it on.
        if (nCmdShow != SW_SHOWMINIMIZED && topLevel && GetActiveWindow() == hWnd)
            WinUser::Activate(NextActivatable(hWnd), WA_ACTIVE, false);
        break;
    }
    case SW_MAXIMIZE:
    {
        if (!wasVisible)
            SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // The maximized place comes from WM_GETMINMAXINFO (the work area unless the window says
        // otherwise), its position relative to the monitor, its size within the tracking limit.
        const MINMAXINFO limits = WinUser::QueryMinMaxInfo(hWnd);
        MONITORINFO info;
        GetMonitorInfo(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &info);
        // Must come before SetWindowPos, because it saves the current Rect as the one to restore.
        setState(false, true);
        const int cx = std::min<int>(limits.ptMaxSize.x, limits.ptMaxTrackSize.x);
        const int cy = std::min<int>(limits.ptMaxSize.y, limits.ptMaxTrackSize.y);
        // Turns the monitor-relative position into a screen one: on a monitor starting at x =
        // 1920, a position of 0 gives 1920.
        SetWindowPos(hWnd, HWND_TOP, info.rcMonitor.left + limits.ptMaxPosition.x,
                     info.rcMonitor.top + limits.ptMaxPosition.y, cx, cy, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    {
        if (!wasVisible)
            SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (minimized)
        {
            // SW_RESTORE returns to the maximized state held before minimizing; the other commands
            // drop it.
            setState(false, maximized && nCmdShow == SW_RESTORE);
            SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            // The window still has its maximized rectangle here, so going to normal needs a second
            // placement with the saved one.
            if (maximized && nCmdShow != SW_RESTORE)
                SetWindowPos(hWnd, nullptr, restore.left, restore.top, restore.right - restore.left,
                             restore.bottom - restore.top, SWP_NOZORDER);
        }
        else if (maximized)
        {
            setState(false, false);
            SetWindowPos(hWnd, HWND_TOP, restore.left, restore.top, restore.right - restore.left,
                         restore.bottom - restore.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        }
        else
        {
            SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        }
        break;
    }
    case SW_SHOW:
        if (!wasVisible)
            SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // Shows, raises and activates but leaves the state flags alone, so a minimized window
        // stays minimized.
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        if (!wasVisible)
            SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (minimized)
            setState(false, maximized);
        // Neither command activates. SW_SHOWNA also keeps the stacking order, while
        // SW_SHOWNOACTIVATE raises the window to the top.
        SetWindowPos(hWnd, nCmdShow == SW_SHOWNA ? nullptr : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE |
                         (nCmdShow == SW_SHOWNA ? SWP_NOZORDER : 0));
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Reports whether the window was visible before the call, not whether the call succeeded.
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window)
        return FALSE;
    // One hidden ancestor makes the window invisible, whatever its own flag says. Windows below
    // the message root are never visible.
    for (Window* current = window; current && current->Handle != manager.Desktop();
         current = manager.Get(current->Parent))
        if (current->Handle == manager.MessageRoot() || !current->IsVisibleFlag())
            return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND hWnd)
{
    auto window = WindowManager::Instance().Find(hWnd);
    std::lock_guard guard(WindowManager::Instance().Lock());
    return window && window->Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    auto window = WindowManager::Instance().Find(hWnd);
    std::lock_guard guard(WindowManager::Instance().Lock());
    // A window minimized from the maximized state keeps both flags and counts as iconic, not
    // zoomed.
    return window && window->Maximized && !window->Minimized ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || !lpRect)
    {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (hWnd == manager.Desktop())
    {
        // The desktop's size is read from the screen on each call instead of from a stored
        // rectangle.
        const SIZE size = WinUser::ScreenSize();
        *lpRect = RECT{0, 0, size.cx, size.cy};
        return TRUE;
    }
    *lpRect = manager.ScreenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    RECT rect;
    // No frame is subtracted, so the client area is as large as the window: (100, 50, 500, 350)
    // gives (0, 0, 400, 300).
    if (!lpRect || !GetWindowRect(hWnd, &rect))
        return FALSE;
    *lpRect = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    return TRUE;
}

namespace
{
bool ClientOrigin(HWND hwnd, POINT& origin)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    // A null window stands for the screen itself, with origin (0, 0). MapWindowPoints relies on
    // this, while ClientToScreen and ScreenToClient refuse null before calling.
    if (!hwnd)
    {
        origin = POINT{};
        return true;
    }
    Window* window = manager.Get(hwnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    origin = manager.ClientOrigin(*window);
    return true;
}
} // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    POINT origin;
    if (!hWnd || !lpPoint || !ClientOrigin(hWnd, origin))
        return FALSE;
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    POINT origin;
    if (!hWnd || !lpPoint || !ClientOrigin(hWnd, origin))
        return FALSE;
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT from, to;
    if (!ClientOrigin(hWndFrom, from) || !ClientOrigin(hWndTo, to))
        return 0;
    // One offset serves all points: from origin (100, 50) to (30, 20) it is (70, 30), so (5, 5)
    // becomes (75, 35).
    const int dx = from.x - to.x;
    const int dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i)
    {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // Two windows with the same origin give a valid result of 0, so the error is cleared to set
    // that apart from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(
        MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy))));
}

BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO pwi)
{
    if (!pwi)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // GetWindowRect takes the manager's lock again on this thread, so that lock has to be
    // recursive.
    GetWindowRect(hwnd, &pwi->rcWindow);
    // Matches GetClientRect, which has no frame either; the border widths below are zero for the
    // same reason.
    pwi->rcClient = pwi->rcWindow;
    pwi->dwStyle = window->Style;
    pwi->dwExStyle = window->ExStyle;
    pwi->dwWindowStatus = manager.Active == hwnd ? WS_ACTIVECAPTION : 0;
    pwi->cxWindowBorders = 0;
    pwi->cyWindowBorders = 0;
    pwi->atomWindowType = window->Class ? window->Class->Atom : 0;
    pwi->wCreatorVersion = 0x0500;
    return TRUE;
}

HWND WindowFromPoint(POINT Point)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    for (HWND hwnd : manager.TopLevel())
    {
        Window* window = manager.Get(hwnd);
        if (!window || !window->IsVisibleFlag() || window->Minimized || window->Destroying)
            continue;
        // Both styles together let the mouse through to whatever lies behind; one of them alone
        // does not.
        if ((window->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            continue;
        if (!PtInRect(&window->Rect, Point) ||
            !window->ShapeContains(POINT{Point.x - window->Rect.left, Point.y - window->Rect.top}))
            continue;
        return DeepestAt(manager, *window, Point);
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* parent = manager.Get(hwnd);
    if (!parent)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    // A point outside the client area gives null, whereas one inside that hits no child gives the
    // parent itself. The desktop is exempt from this test.
    if (hwnd != manager.Desktop() && !PtInRect(&client, pt))
        return nullptr;
    const POINT origin = manager.ClientOrigin(*parent);
    // Children are compared in screen coordinates, so the client point is shifted once here.
    const POINT screen{pt.x + origin.x, pt.y + origin.y};
    for (HWND child : parent->Children)
    {
        Window* c = manager.Get(child);
        // Each flag leaves out one kind of child. Unlike WindowFromPoint, the search covers direct
        // children and does not descend.
        if (!c || ((flags & CWP_SKIPINVISIBLE) && !c->IsVisibleFlag()) ||
            ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)))
            continue;
        const RECT rect = manager.ScreenRect(*c);
        if (PtInRect(&rect, screen) && c->ShapeContains(POINT{screen.x - rect.left, screen.y - rect.top}))
            return child;
    }
    return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    // CWP_ALL skips nothing, so hidden and disabled children can be returned too.
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}
