#include "win/Painting.h"

#include "win/DisplayBackend.h"
#include "win/LastError.h"
#include "win/PaintRedirection.h"
#include "win/Rects.h"
#include "win/TerminationSignals.h"
#include "win/WindowLifetime.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "win/WindowRegion.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

struct DcRecord
{
    HWND TopLevel = nullptr;
    RECT Area; // surface coordinates
};

std::mutex& DcLock()
{
    static std::mutex lock; // guards OpenDcs()
    return lock;
}
std::map<HDC, DcRecord>& OpenDcs()
{
    static std::map<HDC, DcRecord> dcs;
    return dcs;
}

// Marks part of one window invalid and queues its WM_PAINT. Lock held.
void MarkInvalid(WindowManager& manager, Window& window, const RECT& rect, bool erase, std::vector<HWND>& queue)
{
    const RECT client{0, 0, window.Rect.right - window.Rect.left, window.Rect.bottom - window.Rect.top};
    RECT part;
    if (!IntersectRect(&part, &client, &rect))
        return;
    if (window.HasInvalid)
        UnionRect(&window.Invalid, &window.Invalid, &part);
    else
        window.Invalid = part;
    window.HasInvalid = true;
    window.EraseNeeded = window.EraseNeeded || erase;
    if (!window.PaintQueued)
    {
        window.PaintQueued = true;
        queue.push_back(window.Handle);
    }
    const POINT origin = manager.ClientOrigin(window);
    for (HWND child : window.Children)
    {
        Window* c = manager.Get(child);
        if (!c || !c->IsVisibleFlag())
            continue;
        const POINT childOrigin = manager.ClientOrigin(*c);
        RECT inChild = part;
        OffsetRect(&inChild, origin.x - childOrigin.x, origin.y - childOrigin.y);
        MarkInvalid(manager, *c, inChild, erase, queue);
    }
}

// The nearest ancestor of the window on the same thread that has a paint waiting over part of
// it, or null. Lock held.
HWND AncestorPaintingOver(WindowManager& manager, const Window& window)
{
    RECT own = window.Rect;
    if (const Window* parent = manager.Get(window.Parent))
    {
        const POINT origin = manager.ClientOrigin(*parent);
        OffsetRect(&own, origin.x, origin.y);
    }
    for (const Window* a = manager.Get(window.Parent); a && a->Handle != manager.Desktop(); a = manager.Get(a->Parent))
    {
        if (!a->PaintQueued || !a->HasInvalid || a->ThreadId != window.ThreadId)
            continue;
        RECT pending = a->Invalid;
        const POINT origin = manager.ClientOrigin(*a);
        OffsetRect(&pending, origin.x, origin.y);
        RECT common;
        if (IntersectRect(&common, &pending, &own))
            return a->Handle;
    }
    return nullptr;
}

void QueuePaints(const std::vector<HWND>& queue)
{
    for (HWND hwnd : queue)
        WinUser::PostWindowMessage(hwnd, WM_PAINT, 0, 0, POINT{});
}

// A context over a window's client area, clipped to clip (client coordinates).
HDC MakeDc(HWND hwnd, const RECT& clip)
{
    auto backend = WinDisplay::CurrentDisplayBackend();
    if (!backend)
        return nullptr;
    HWND top = nullptr;
    POINT origin;
    RECT area;
    std::vector<RECT> excluded;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hwnd);
        if (!window || hwnd == manager.Desktop())
            return nullptr;
        Window* topWindow = manager.TopLevelOf(*window);
        if (!topWindow || topWindow->Parent != manager.Desktop())
            return nullptr;
        top = topWindow->Handle;
        const POINT topOrigin = manager.ClientOrigin(*topWindow);
        const POINT own = manager.ClientOrigin(*window);
        origin = POINT{own.x - topOrigin.x, own.y - topOrigin.y};
        area = clip;
        OffsetRect(&area, origin.x, origin.y);
        // A hidden child window (or one inside a hidden child) draws nothing: the pixels where it
        // would be belong to what is shown there.
        for (Window* w = window; w && w != topWindow; w = manager.Get(w->Parent))
            if (!w->IsVisibleFlag())
                area = RECT{};
        // Drawing stays inside every ancestor.
        for (Window* w = window; w && w != topWindow; w = manager.Get(w->Parent))
        {
            Window* parent = manager.Get(w->Parent);
            const POINT p = manager.ClientOrigin(*parent);
            RECT bounds{0, 0, parent->Rect.right - parent->Rect.left, parent->Rect.bottom - parent->Rect.top};
            OffsetRect(&bounds, p.x - topOrigin.x, p.y - topOrigin.y);
            IntersectRect(&area, &area, &bounds);
            // A window with WS_CLIPSIBLINGS (and so everything inside it) does not draw over the
            // visible siblings above it in the z-order (the front of the parent's child list).
            if (w->Style & WS_CLIPSIBLINGS)
                for (HWND sibling : parent->Children)
                {
                    if (sibling == w->Handle)
                        break;
                    if (Window* s = manager.Get(sibling); s && s->IsVisibleFlag())
                    {
                        const POINT at{s->Rect.left + p.x - topOrigin.x, s->Rect.top + p.y - topOrigin.y};
                        for (const RECT& r : WinUser::ShapeRects(*s, at))
                            excluded.push_back(r);
                    }
                }
        }
        // Drawing stays inside the shape of the window and of every ancestor.
        for (Window* w = window; w; w = w == topWindow ? nullptr : manager.Get(w->Parent))
        {
            const POINT o = manager.ClientOrigin(*w);
            for (const RECT& r : WinUser::OutsideShape(*w, POINT{o.x - topOrigin.x, o.y - topOrigin.y}))
                excluded.push_back(r);
        }
        // Children are left out where their shape covers the window.
        if (window->Style & WS_CLIPCHILDREN)
            for (HWND child : window->Children)
                if (Window* c = manager.Get(child); c && c->IsVisibleFlag())
                    for (const RECT& r :
                         WinUser::ShapeRects(*c, POINT{c->Rect.left + origin.x, c->Rect.top + origin.y}))
                        excluded.push_back(r);
    }
    // A window covered whole by what is left out (a sibling above it, a child over all of it)
    // draws nothing that shows: its context is empty, and nothing is presented for it.
    if (std::any_of(excluded.begin(), excluded.end(), [&](const RECT& r) {
            return r.left <= area.left && r.top <= area.top && r.right >= area.right && r.bottom >= area.bottom;
        }))
        area = RECT{};
    HDC hdc = backend->GetSurfaceDC(top, origin, area, excluded);
    if (hdc)
    {
        std::lock_guard guard(DcLock());
        OpenDcs()[hdc] = DcRecord{top, area};
    }
    return hdc;
}

RECT ClientBounds(HWND hwnd)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    return rect;
}
} // namespace

void WinUser::InvalidateTree(HWND hwnd, const RECT* rect, bool erase)
{
    // Once the screen is gone nothing repaints: nobody sees it, and a window that asks again and
    // again (a picture each frame) would keep the message loop busy while the program ends.
    if (DisplayLost())
        return;
    std::vector<HWND> queue;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hwnd);
        if (!window || hwnd == manager.Desktop() || hwnd == manager.MessageRoot())
            return;
        const RECT all{0, 0, window->Rect.right - window->Rect.left, window->Rect.bottom - window->Rect.top};
        MarkInvalid(manager, *window, rect ? *rect : all, erase, queue);
    }
    QueuePaints(queue);
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    auto& manager = WindowManager::Instance();
    if (!hWnd)
    {
        std::vector<HWND> all;
        {
            std::lock_guard guard(manager.Lock());
            all = manager.TopLevel();
        }
        for (HWND hwnd : all)
            WinUser::InvalidateTree(hwnd, nullptr, bErase != FALSE);
        return TRUE;
    }
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WinUser::InvalidateTree(hWnd, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT common;
    // Only a rectangle that covers the whole invalid area can remove it: one rectangle cannot
    // hold what would be left of a partial removal.
    if (!lpRect || (IntersectRect(&common, lpRect, &window->Invalid) && EqualRect(&common, &window->Invalid)))
    {
        window->HasInvalid = false;
        window->EraseNeeded = false;
        window->Invalid = RECT{};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || !window->HasInvalid)
    {
        if (lpRect)
            *lpRect = RECT{};
        return FALSE;
    }
    if (lpRect)
        *lpRect = window->Invalid;
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT ignored;
    if (GetUpdateRect(hWnd, &ignored, FALSE))
        SendMessage(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT WinUser::DispatchPaint(HWND hwnd)
{
    // A parent paints before its children, which it may paint over: while an ancestor of this
    // thread still waits to paint where this window lies, it paints now, and this window after it
    // (not put back in the queue: a message pass over the queue ends with both painted).
    std::vector<HWND> painted;
    for (;;)
    {
        HWND ancestor = nullptr;
        {
            auto& manager = WindowManager::Instance();
            std::lock_guard guard(manager.Lock());
            Window* window = manager.Get(hwnd);
            if (!window || !window->HasInvalid || DisplayLost())
                break;
            ancestor = AncestorPaintingOver(manager, *window);
        }
        // Once each: an ancestor whose paint leaves its area invalid paints again from its queue.
        if (!ancestor || std::find(painted.begin(), painted.end(), ancestor) != painted.end())
            break;
        painted.push_back(ancestor);
        DispatchPaint(ancestor);
    }
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hwnd);
        if (!window)
            return 0;
        window->PaintQueued = false;
        if (!window->HasInvalid)
            return 0;
        // A paint asked for before the screen went is dropped with it.
        if (DisplayLost())
        {
            window->HasInvalid = false;
            window->EraseNeeded = false;
            window->Invalid = RECT{};
            return 0;
        }
    }
    return CallWindowProcedure(hwnd, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint)
        return nullptr;
    *lpPaint = PAINTSTRUCT{};
    if (HDC target = WinUser::PaintRedirection::TargetOf(hWnd))
    {
        lpPaint->hdc = target;
        GetClientRect(hWnd, &lpPaint->rcPaint);
        return target;
    }
    RECT paint;
    bool erase = false;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        if (!window)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        paint = window->HasInvalid ? window->Invalid : RECT{};
        erase = window->EraseNeeded;
        window->HasInvalid = false;
        window->EraseNeeded = false;
        window->Invalid = RECT{};
    }
    lpPaint->rcPaint = paint;
    HDC hdc = IsRectEmpty(&paint) ? nullptr : MakeDc(hWnd, paint);
    lpPaint->hdc = hdc;
    lpPaint->fErase = erase ? TRUE : FALSE;
    if (erase && hdc)
        lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint)
        return FALSE;
    if (lpPaint->hdc && lpPaint->hdc != WinUser::PaintRedirection::TargetOf(hWnd))
        ReleaseDC(hWnd, lpPaint->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    if (!hWnd || !IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return MakeDc(hWnd, ClientBounds(hWnd));
}

HDC GetWindowDC(HWND hWnd)
{
    return GetDC(hWnd);
}

int ReleaseDC(HWND, HDC hDC)
{
    DcRecord record;
    {
        std::lock_guard guard(DcLock());
        auto it = OpenDcs().find(hDC);
        if (it == OpenDcs().end())
            return 0;
        record = it->second;
        OpenDcs().erase(it);
    }
    if (auto backend = WinDisplay::CurrentDisplayBackend())
    {
        backend->ReleaseSurfaceDC(record.TopLevel, hDC);
        backend->Present(record.TopLevel, record.Area);
    }
    return 1;
}
