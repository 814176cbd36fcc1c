// The default handling of window messages.
#include "win/Activation.h"
#include "win/Cursors.h"
#include "win/DisplayBackend.h"
#include "win/Input.h"
#include "win/MoveSizeLoop.h"
#include "win/Painting.h"
#include "win/Rects.h"
#include "win/WindowLifetime.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowMinMax.h"
#include "win/WindowPlacement.h"
#include "win/WindowPrinting.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

// Gives null for a top-level or unknown window, which ends the passing of a message up the
// parents. The manager's lock is released on return, so callers send to the parent without holding
// it.
HWND ChildParent(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    return window && window->IsChild() ? window->Parent : nullptr;
}

LRESULT HitTest(HWND hwnd, LPARAM lParam)
{
    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return HTNOWHERE;
    // The point arrives in screen coordinates, the same space as the window rectangle. The GET_
    // macros keep the sign, which matters for points left of or above the origin.
    return PtInRect(&rect, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? HTCLIENT : HTNOWHERE;
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The low four bits carry a detail, not the command: SC_MOVE | HTCAPTION is 0xF012 and masks
    // to 0xF010, SC_MOVE. MoveSizeLoop gets the unmasked wParam, since the sizing edge is in those
    // bits.
    const WPARAM command = wParam & 0xFFF0;
    switch (command)
    {
    case SC_MOVE:
    case SC_SIZE:
        WinUser::MoveSizeLoop(hwnd, wParam, lParam).Run();
        return 0;
    case SC_CLOSE:
        // Closing goes through a message so that the window's own procedure can refuse; only the
        // default WM_CLOSE handling destroys the window.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    default:
        return 0;
    }
}

HWND TopLevelOf(HWND hwnd)
{
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return root ? root : hwnd;
}
} // namespace

// No case holds the manager's lock while it sends a message or calls the backend: what is needed
// is copied under the lock first. Handlers may therefore call back into the window functions.
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto& manager = WindowManager::Instance();
    switch (Msg)
    {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_NCHITTEST:
        return HitTest(hWnd, lParam);
    case WM_SYSCOMMAND:
        return SysCommand(hWnd, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        // A press on the caption or an edge becomes a system command for the top-level window.
        // Edge codes run from HTLEFT (10) to HTBOTTOMRIGHT (17) and map to directions 1 to 8:
        // HTRIGHT (11) gives SC_SIZE + 2.
        if (wParam == static_cast<WPARAM>(HTCAPTION))
            SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
        else if (wParam >= static_cast<WPARAM>(HTLEFT) && wParam <= static_cast<WPARAM>(HTBOTTOMRIGHT))
            SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_SIZE + (wParam - static_cast<WPARAM>(HTLEFT) + 1), lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down, so F4 without Alt does not close the window.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETCURSOR:
    {
        // The parent is asked first and a non-zero answer ends the matter. As its default handling
        // asks its own parent in turn, the outermost window decides first and the class cursor
        // comes last.
        if (HWND parent = ChildParent(hWnd))
            if (SendMessage(parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT)
        {
            HCURSOR cursor = nullptr;
            {
                std::lock_guard guard(manager.Lock());
                Window* window = manager.Get(hWnd);
                cursor = window && window->Class ? window->Class->Cursor : nullptr;
            }
            if (cursor)
            {
                SetCursor(cursor);
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_MOUSEWHEEL:
        if (HWND parent = ChildParent(hWnd))
            return SendMessage(parent, Msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
    {
        // The button message carries client coordinates, WM_CONTEXTMENU screen coordinates. wParam
        // names the window clicked and stays the same as the message climbs the parents.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hWnd, &pt);
        SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKEPOINTLPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if (HWND parent = ChildParent(hWnd))
            return SendMessage(parent, Msg, wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        // A non-zero high word means the window is minimised, and then the focus is left alone.
        // Otherwise it moves here only if it is not already on this window or a descendant, so a
        // focused child keeps it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
        {
            const HWND focus = GetFocus();
            if (!focus || (focus != hWnd && !IsChild(hWnd, focus)))
                SetFocus(hWnd);
        }
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_SETTEXT:
    {
        {
            std::lock_guard guard(manager.Lock());
            Window* window = manager.Get(hWnd);
            if (!window)
                return FALSE;
            // A null text clears the title. The inner scope ends the lock before the title goes to
            // the display.
            window->Text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        }
        WinDisplay::SyncSurfaceTitle(hWnd); // a top-level window's title on the screen
        return TRUE;
    }
    case WM_GETTEXT:
    {
        if (wParam == 0 || !lParam)
            return 0;
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!window)
        {
            buffer[0] = '\0';
            return 0;
        }
        // wParam is the buffer size including the terminator: "Hello" with wParam 4 copies "Hel"
        // and returns 3. The test for 0 above keeps the subtraction from wrapping.
        const std::size_t count = std::min<std::size_t>(window->Text.size(), wParam - 1);
        std::memcpy(buffer, window->Text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        return window ? static_cast<LRESULT>(window->Text.size()) : 0;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair is still needed: it validates the update region, without
        // which WM_PAINT would keep coming.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    {
        HBRUSH brush = nullptr;
        {
            std::lock_guard guard(manager.Lock());
            Window* window = manager.Get(hWnd);
            brush = window && window->Class ? window->Class->Background : nullptr;
        }
        auto backend = WinDisplay::CurrentDisplayBackend();
        // Returning 0 reports the background as not erased; 1 is returned only after it was
        // filled.
        if (!brush || !backend || !wParam)
            return 0;
        RECT client;
        GetClientRect(hWnd, &client);
        backend->FillBackground(reinterpret_cast<HDC>(wParam), client, brush);
        return 1;
    }
    case WM_PRINT:
        WinUser::PrintWindowTree(hWnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_PRINTCLIENT:
        WinUser::PrintClient(hWnd, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        // The structure is passed by reference, so the limits are applied to the sender's own
        // WINDOWPOS before the change takes place.
        if (lParam)
            WinUser::LimitWindowPos(hWnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
    {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        // WM_MOVE and WM_SIZE are derived here, so a procedure that handles WM_WINDOWPOSCHANGED
        // without passing it on does not get them from this code. A frame change sends WM_SIZE
        // even when SWP_NOSIZE is set.
        if (!(wp->flags & SWP_NOMOVE))
            SendMessage(hWnd, WM_MOVE, 0, MAKEPOINTLPARAM(wp->x, wp->y));
        if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED))
        {
            const WPARAM kind = IsIconic(hWnd) ? SIZE_MINIMIZED : IsZoomed(hWnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hWnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(wp->cx), static_cast<WORD>(wp->cy)));
        }
        return 0;
    }
    default:
        return 0;
    }
}
