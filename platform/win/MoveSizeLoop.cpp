#include "win/MoveSizeLoop.h"

#include "win/Activation.h"
#include "win/Input.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace WinUser
{
MoveSizeLoop::MoveSizeLoop(HWND hwnd, WPARAM command, LPARAM cursor)
    : FWindow(hwnd), FMove((command & 0xFFF0) == SC_MOVE), FEdge(command & 0x0F)
{
    FStart = cursor ? POINT{GET_X_LPARAM(cursor), GET_Y_LPARAM(cursor)} : WinInput::RoutedCursorPos();
    GetWindowRect(hwnd, &FStartRect);
}

RECT MoveSizeLoop::Track(POINT pt) const
{
    const int dx = pt.x - FStart.x;
    const int dy = pt.y - FStart.y;
    RECT rect = FStartRect;
    if (FMove)
    {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
        return rect;
    }
    const bool left = FEdge == WMSZ_LEFT || FEdge == WMSZ_TOPLEFT || FEdge == WMSZ_BOTTOMLEFT;
    const bool right = FEdge == WMSZ_RIGHT || FEdge == WMSZ_TOPRIGHT || FEdge == WMSZ_BOTTOMRIGHT;
    const bool top = FEdge == WMSZ_TOP || FEdge == WMSZ_TOPLEFT || FEdge == WMSZ_TOPRIGHT;
    const bool bottom = FEdge == WMSZ_BOTTOM || FEdge == WMSZ_BOTTOMLEFT || FEdge == WMSZ_BOTTOMRIGHT;
    if (left)
        rect.left = std::min(rect.left + dx, rect.right - 1);
    if (right)
        rect.right = std::max(rect.right + dx, rect.left + 1);
    if (top)
        rect.top = std::min(rect.top + dy, rect.bottom - 1);
    if (bottom)
        rect.bottom = std::max(rect.bottom + dy, rect.top + 1);
    // The dragged edges give way to the size limits; the opposite ones stay.
    int cx = rect.right - rect.left;
    int cy = rect.bottom - rect.top;
    ClampToTrackSize(FLimits, cx, cy);
    if (left)
        rect.left = rect.right - cx;
    else
        rect.right = rect.left + cx;
    if (top)
        rect.top = rect.bottom - cy;
    else
        rect.bottom = rect.top + cy;
    return rect;
}

void MoveSizeLoop::Run()
{
    // A drag begun by a press (the command names the caption or an edge) whose release the thread
    // has taken already ends before it began: no loop would see a release end it, and it would take
    // the next click's press and release for its own.
    if (FEdge != 0 && !(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    SetCapture(FWindow);
    SendMessage(FWindow, WM_ENTERSIZEMOVE, 0, 0);
    if (!FMove)
        FLimits = QueryMinMaxInfo(FWindow);
    bool cancelled = false;
    MSG msg;
    while (IsWindow(FWindow) && GetCapture() == FWindow)
    {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0)
        {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop still has to see it
            break;
        }
        if (got < 0)
            break;
        // Every pointer move counts, also one routed before the capture was taken.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
        {
            RECT rect = Track(msg.pt);
            // The handler of WM_MOVING/WM_SIZING may correct the rectangle in place.
            SendMessage(FWindow, FMove ? WM_MOVING : WM_SIZING, FMove ? 0 : FEdge, reinterpret_cast<LPARAM>(&rect));
            SetWindowPos(FWindow, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | (FMove ? SWP_NOSIZE : 0));
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE))
        {
            cancelled = msg.wParam == VK_ESCAPE;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == FWindow)
        ReleaseCapture();
    if (cancelled && IsWindow(FWindow))
        SetWindowPos(FWindow, nullptr, FStartRect.left, FStartRect.top, FStartRect.right - FStartRect.left,
                     FStartRect.bottom - FStartRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsWindow(FWindow))
        SendMessage(FWindow, WM_EXITSIZEMOVE, 0, 0);
}
} // namespace WinUser
