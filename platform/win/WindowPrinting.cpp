/*
 * Draws a window and its relatives into a caller's device context by sending messages instead of
 * painting directly. PrintWindowTree sends the background and client messages for the window, then
 * takes a list from PartsOf and sends WM_PRINT to each entry, so deeper levels are reached through
 * the windows' own message handling. PrintClient is the other end of that path and turns a print
 * request into a WM_PAINT. The window manager's lock is held while PartsOf builds the list and is
 * released before the parts are sent messages.
 */
#include "win/WindowPrinting.h"

#include "win/DisplayBackend.h"
#include "win/PaintRedirection.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <memory>

#include <mutex>
#include <vector>

namespace WinUser
{
namespace
{
// A copy of what printing needs from a window, taken under the lock, so no Window pointer is used
// once the lock is released.
struct Part
{
    HWND Handle;
    POINT Offset; // of its window rectangle from the printed window's client origin
    RECT Bounds;  // its own coordinates: (0, 0, width, height)
    bool Child;
};

// The visible children (bottom first) and, when asked, the visible owned windows.
std::vector<Part> PartsOf(HWND hwnd, bool owned)
{
    std::vector<Part> parts;
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    if (!window)
        return parts;
    // Walked backwards so that higher windows are drawn later and cover the lower ones.
    for (auto it = window->Children.rbegin(); it != window->Children.rend(); ++it)
        if (Window* child = manager.Get(*it); child && child->IsVisibleFlag())
            parts.push_back(Part{child->Handle, POINT{child->Rect.left, child->Rect.top},
                                 RECT{0, 0, child->Rect.right - child->Rect.left, child->Rect.bottom - child->Rect.top},
                                 true});
    if (!owned)
        return parts;
    // A child's rectangle is used as it stands, but an owned window's has to be made relative to
    // the client origin: left 300 with an origin at 100 gives an offset of 200.
    const POINT origin = manager.ClientOrigin(*window);
    const std::vector<HWND>& top = manager.TopLevel();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (Window* other = manager.Get(*it);
            other && other->Owner == hwnd && other->IsVisibleFlag() && !other->Minimized)
            parts.push_back(Part{other->Handle, POINT{other->Rect.left - origin.x, other->Rect.top - origin.y},
                                 RECT{0, 0, other->Rect.right - other->Rect.left, other->Rect.bottom - other->Rect.top},
                                 false});
    return parts;
}
} // namespace

void PrintWindowTree(HWND hwnd, HDC hdc, LPARAM flags)
{
    if (!hdc || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)))
        return;
    if (flags & PRF_ERASEBKGND)
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (flags & PRF_CLIENT)
        SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
    if (!(flags & (PRF_CHILDREN | PRF_OWNED)))
        return;
    auto backend = WinDisplay::CurrentDisplayBackend();
    if (!backend)
        return;
    for (const Part& part : PartsOf(hwnd, (flags & PRF_OWNED) != 0))
    {
        // PartsOf lists the children whatever the flags say, so with PRF_OWNED alone they are
        // dropped here.
        if (part.Child && !(flags & PRF_CHILDREN))
            continue;
        // The scope lives for one pass of the loop, so it ends before the next part enters its
        // own. When no scope can be made, the remaining parts are not printed.
        auto scope = backend->EnterContext(hdc, part.Offset, part.Bounds);
        if (!scope)
            return;
        SendMessage(part.Handle, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags);
    }
}

void PrintClient(HWND hwnd, HDC hdc)
{
    if (!hdc)
        return;
    RECT client;
    if (!GetClientRect(hwnd, &client))
        return;
    // Declared before the redirection and so destroyed after it: the context scope covers the
    // whole paint. Without a backend it stays null and WM_PAINT is sent all the same.
    std::unique_ptr<WinDisplay::DisplayBackend::ContextScope> scope;
    if (auto backend = WinDisplay::CurrentDisplayBackend())
        scope = backend->EnterContext(hdc, POINT{0, 0}, client);
    PaintRedirection redirection(hwnd, hdc);
    SendMessage(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(hdc), 0);
}
} // namespace WinUser
