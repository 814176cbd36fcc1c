/*
 * Ties a C++ object to a child window through the window's user data. CreateControlWindow passes
 * the object as the creation parameter, WindowProc stores it on WM_NCCREATE, and from then on
 * messages reach ProcessWindowMessage until WM_NCDESTROY breaks the link. DestroyControlWindow
 * keeps the link while the window goes, whereas the destructor cuts it first.
 */
#include "com/ControlWindow.h"

#include "win/LastError.h"
#include "win/MessageQueue.h"
#include "win/WindowClass.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <mutex>

namespace com
{
const char* ControlWindow::WindowClassName()
{
    return "QELControlWindow";
}

ControlWindow::~ControlWindow()
{
    if (!FWindow)
        return;
    // The object goes: the window's last messages get the default processing.
    const HWND window = FWindow;
    // Both links are cut before DestroyWindow because the derived part is already destroyed here;
    // WM_DESTROY must not reach the pure virtual ProcessWindowMessage.
    FWindow = nullptr;
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

bool ControlWindow::CreateControlWindow(HWND parent, const RECT& rect, bool visible)
{
    if (FWindow || !parent)
        return false;
    // The class is shared by all objects, so it is registered once per process, on the first
    // creation.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &ControlWindow::WindowProc;
        wc.lpszClassName = WindowClassName();
        RegisterClass(&wc);
    });
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (visible)
        style |= WS_VISIBLE;
    const HWND window = CreateWindowEx(0, WindowClassName(), "", style, rect.left, rect.top, rect.right - rect.left,
                                       rect.bottom - rect.top, parent, nullptr, nullptr, this);
    if (!window)
        return false;
    FWindow = window;
    return true;
}

void ControlWindow::DestroyControlWindow()
{
    if (FWindow)
        DestroyWindow(FWindow); // WM_NCDESTROY clears FWindow
}

LRESULT ControlWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* owner = static_cast<ControlWindow*>(create ? create->lpCreateParams : nullptr);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        // Set here, before CreateWindowEx returns, so that the message map can already use
        // WindowHandle() during WM_CREATE.
        if (owner)
            owner->FWindow = hwnd;
    }
    auto* owner = reinterpret_cast<ControlWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE or after the link is cut have no object.
    if (!owner)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    try
    {
        handled = owner->ProcessWindowMessage(hwnd, message, wParam, lParam, result);
    }
    catch (...)
    {
        // Discards any result the map wrote before it threw.
        handled = false;
    }
    if (message == WM_NCDESTROY)
    {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        if (owner->FWindow == hwnd)
            owner->FWindow = nullptr;
    }
    return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}
} // namespace com
