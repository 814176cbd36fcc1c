// Attributes and relations of windows: window longs, properties, text, parent and owner, the
// tree walks, FindWindow and the enabled state.
#include "win/WindowLifetime.h"

#include "win/Activation.h"
#include "win/DisplayBackend.h"
#include "win/InstanceChannel.h"
#include "win/LastError.h"
#include "win/Painting.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

// Builds the key under which a property is stored, so that setting, reading and removing agree. An
// integer name becomes its decimal number after a hash sign (49152 gives "#49152"); a text name is
// lowercased, so "MyProp" and "MYPROP" are one property. The callers reject a null name first.
std::string PropKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    std::string key(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes above 0x7F would be as plain char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// Compares byte by byte without regard to case. The lengths are compared first, so the loop can
// index both strings with the same counter. b must not be null.
bool SameText(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

// Named negative indices select fields of the window; any other index is a byte offset into its
// extra bytes. A stored value may itself be 0, and success does not clear the last error, so a
// caller that must tell 0 from failure has to clear the error beforehand.
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->Proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->Instance);
    case GWLP_HWNDPARENT:
        // One index serves two relations: a child window reports its parent, any other window its
        // owner.
        return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->Parent : window->Owner);
    case GWLP_ID:
        return window->Id;
    case GWL_STYLE:
        // The minimized and maximized states live in their own flags, so their style bits are
        // merged in on reading.
        return static_cast<LONG_PTR>(window->Style | (window->Minimized ? WS_MINIMIZE : 0) |
                                     (window->Maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->ExStyle);
    case GWLP_USERDATA:
        return window->UserData;
    default:
        break;
    }
    // The negative test must come first, since the cast would turn a negative index into a huge
    // offset. With 16 extra bytes and an 8-byte LONG_PTR, offset 8 is accepted (8 + 8 is not above
    // 16) and offset 9 is refused.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) > window->Extra.size())
    {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value = 0;
    // Copied with memcpy because the offset need not be aligned for a LONG_PTR.
    std::memcpy(&value, window->Extra.data() + nIndex, sizeof(value));
    return value;
}

// Stores a new value and returns the previous one, using the same indices as GetWindowLongPtr. The
// desktop and the message root can be read there but not changed here. The lock is a unique_lock
// because the owner case has to release it early.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    auto& manager = WindowManager::Instance();
    std::unique_lock guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || hWnd == manager.Desktop() || hWnd == manager.MessageRoot())
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(window->Proc);
        window->Proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->Instance);
        window->Instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return old;
    case GWLP_HWNDPARENT:
    {
        if (window->IsChild())
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // For a top-level window this index is its owner.
        old = reinterpret_cast<LONG_PTR>(window->Owner);
        Window* owner = manager.Get(reinterpret_cast<HWND>(dwNewLong));
        // An owner is stored as a top-level window: naming a button inside a dialog makes the
        // dialog the owner. A handle the manager does not know leaves the window without an owner.
        window->Owner = owner ? manager.TopLevelOf(*owner)->Handle : nullptr;
        // Passing the window itself or one of its own children resolves back to this window. Such
        // self-ownership is dropped, because the owner walk for GA_ROOTOWNER in GetAncestor would
        // never end on it.
        if (window->Owner == hWnd)
            window->Owner = nullptr;
        manager.PlaceInZOrder(*window, HWND_TOP);
        // The new order is settled under the lock, which is then released before the display is
        // called; SetParent keeps to the same order.
        guard.unlock();
        WinDisplay::SyncSurfaceOrder();
        return old;
    }
    case GWLP_ID:
        old = window->Id;
        window->Id = dwNewLong;
        return old;
    case GWL_STYLE:
    {
        old = static_cast<LONG_PTR>(window->Style);
        // Visibility changes go through ShowWindow/SetWindowPos, which send their messages.
        const DWORD keep = window->Style & WS_VISIBLE;
        // The caller's visible bit is masked out and the current one put back: writing 0 to a
        // visible window leaves exactly WS_VISIBLE set.
        window->Style = (static_cast<DWORD>(dwNewLong) & ~WS_VISIBLE) | keep;
        return old;
    }
    case GWL_EXSTYLE:
    {
        old = static_cast<LONG_PTR>(window->ExStyle);
        // The topmost bit changes only through SetWindowPos.
        const DWORD keep = window->ExStyle & WS_EX_TOPMOST;
        window->ExStyle = (static_cast<DWORD>(dwNewLong) & ~WS_EX_TOPMOST) | keep;
        return old;
    }
    case GWLP_USERDATA:
        old = window->UserData;
        window->UserData = dwNewLong;
        return old;
    default:
        break;
    }
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) > window->Extra.size())
    {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The old bytes must be read out before the next line overwrites them.
    std::memcpy(&old, window->Extra.data() + nIndex, sizeof(old));
    std::memcpy(window->Extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
    return old;
}

// Adds the property or replaces the value under the same key. Only the handle value is kept;
// whatever it refers to stays the caller's to release.
BOOL SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || !lpString)
    {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->Props[PropKey(lpString)] = hData;
    return TRUE;
}

// Returns null for an unknown window, a null name and a missing property alike, without setting
// the last error. A property stored with a null value looks the same.
HANDLE GetProp(HWND hWnd, LPCSTR lpString)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || !lpString)
        return nullptr;
    auto it = window->Props.find(PropKey(lpString));
    return it == window->Props.end() ? nullptr : it->second;
}

// Removes the entry and hands its value back, which is the caller's chance to release what the
// handle refers to.
HANDLE RemoveProp(HWND hWnd, LPCSTR lpString)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window || !lpString)
        return nullptr;
    auto it = window->Props.find(PropKey(lpString));
    if (it == window->Props.end())
        return nullptr;
    HANDLE data = it->second;
    window->Props.erase(it);
    return data;
}

// Does not touch Window::Text itself: the text travels as WM_SETTEXT, so the window procedure
// decides what happens to it and its reply becomes the result. No lock is held here, as window
// procedures must not be called under it. A null text is sent as an empty one.
BOOL SetWindowText(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // Terminated before anything can fail, so the caller has a valid empty string even when the
    // handle is bad or the window procedure writes nothing.
    lpString[0] = '\0';
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(
        SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

// The length is the window procedure's answer to WM_GETTEXTLENGTH. Zero can mean an empty text or
// a bad handle; only the latter sets the last error here.
int GetWindowTextLength(HWND hWnd)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// The style decides which relation is reported: a child gives its parent, a popup its owner, and
// other windows null even if they are owned. WS_CHILD is tested first and so wins over WS_POPUP.
// GetWindow with GW_OWNER reports the owner regardless of style.
HWND GetParent(HWND hWnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->IsChild())
        return window->Parent;
    if (window->Style & WS_POPUP)
        return window->Owner;
    return nullptr;
}

// Moves a window in the tree under the lock, then brings the display in line from values copied
// before the lock was released. Returns the former parent; null signals failure.
HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    auto& manager = WindowManager::Instance();
    HWND old = nullptr;
    // A display surface belongs to a window directly under the desktop. Leaving the desktop
    // destroys it and arriving there creates one; a move between two ordinary parents, or from
    // desktop to desktop, does neither.
    bool wasTopLevel = false, nowTopLevel = false;
    RECT rect;
    DWORD exStyle = 0;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWndChild);
        // A null parent means the desktop, and must be replaced before the lookup and the checks
        // below use the handle.
        if (!hWndNewParent)
            hWndNewParent = manager.Desktop();
        Window* parent = manager.Get(hWndNewParent);
        // Besides the two root windows, this refuses the window itself and its own descendants as
        // parent, which would close the tree into a loop.
        if (!window || !parent || hWndChild == manager.Desktop() || hWndChild == manager.MessageRoot() ||
            hWndNewParent == hWndChild || manager.IsAncestor(hWndChild, *parent))
        {
            // When both windows exist the move itself is at fault; otherwise one of the handles
            // is.
            SetLastError(window && parent ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Both facts must be taken before Reparent changes the window's parent.
        old = window->Parent;
        wasTopLevel = old == manager.Desktop();
        nowTopLevel = hWndNewParent == manager.Desktop();
        // The window keeps its coordinates, now relative to the new parent's client area (so a
        // child handed to the desktop lies at its old client position on the screen); the
        // caller places it after the move.
        manager.Reparent(*window, hWndNewParent);
        // Computed after the move, so the new surface is created where the window now lies on the
        // screen.
        rect = manager.ScreenRect(*window);
        exStyle = window->ExStyle;
    }
    if (auto backend = WinDisplay::CurrentDisplayBackend())
    {
        if (wasTopLevel && !nowTopLevel)
            backend->DestroySurface(hWndChild);
        if (!wasTopLevel && nowTopLevel)
        {
            backend->CreateSurface(hWndChild, rect, exStyle);
            WinDisplay::SyncSurface(hWndChild);
            WinDisplay::SyncSurfaceTitle(hWndChild);
        }
        WinDisplay::SyncSurfaceOrder();
    }
    InvalidateRect(hWndChild, nullptr, TRUE);
    return old == manager.Desktop() ? manager.Desktop() : old;
}

// The first child and the owner come from the window itself; the remaining commands are answered
// from its parent's list of children, which is in z-order with the topmost first. A window without
// a known parent has no siblings, and null is returned.
HWND GetWindow(HWND hWnd, UINT uCmd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (uCmd == GW_CHILD)
        return window->Children.empty() ? nullptr : window->Children.front();
    if (uCmd == GW_OWNER)
        return window->Owner;
    Window* parent = manager.Get(window->Parent);
    if (!parent)
        return nullptr;
    const auto& siblings = parent->Children;
    // Relies on a window being listed among its parent's children; the steps below assume it was
    // found. For siblings A, B, C and window B, next is C (lower) and previous is A (higher); past
    // either end the result is null.
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd)
    {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 < siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
        return it > siblings.begin() ? *(it - 1) : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Unlike GetParent, GA_PARENT ignores ownership: a top-level window reports the desktop. The
// desktop itself, an unknown window and an unknown flag give null, with no last error set here.
HWND GetAncestor(HWND hwnd, UINT gaFlags)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    if (!window || hwnd == manager.Desktop())
        return nullptr;
    switch (gaFlags)
    {
    case GA_PARENT:
        return window->Parent;
    case GA_ROOT:
        return manager.TopLevelOf(*window)->Handle;
    case GA_ROOTOWNER:
    {
        // Climbs to the top-level window first, then from owner to owner until one has none. For a
        // button in a dialog owned by a main window, the result is the main window.
        Window* root = manager.TopLevelOf(*window);
        while (Window* owner = manager.Get(root->Owner))
            root = owner;
        return root->Handle;
    }
    default:
        return nullptr;
    }
}

// Climbs from hWnd towards the root and succeeds at any depth. A window is not its own child,
// since the test looks at parents only.
BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    // Only the chain of child windows counts, not the desktop above top-level windows.
    for (Window* window = manager.Get(hWnd); window && window->IsChild(); window = manager.Get(window->Parent))
        if (window->Parent == hWndParent)
            return TRUE;
    return FALSE;
}

// Collects the handles under the lock and calls back after releasing it, so the callback may use
// functions that take the lock. Descendants of any depth are included, and a null parent stands
// for the desktop. Stopping early still returns TRUE.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc)
        return FALSE;
    std::vector<HWND> all;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        const HWND root = hWndParent ? hWndParent : manager.Desktop();
        Window* parent = manager.Get(root);
        if (!parent)
            return FALSE;
        for (HWND child : parent->Children)
            manager.CollectSubtree(child, all);
    }
    // An earlier callback may have destroyed a window from the list, so each handle is checked
    // again just before its turn. Windows created meanwhile are not visited.
    for (HWND hwnd : all)
        if (IsWindow(hwnd) && !lpEnumFunc(hwnd, lParam))
            break;
    return TRUE;
}

// Works from a list taken under the lock like EnumChildWindows, but covers top-level windows only.
// The result also differs: FALSE when the callback stops the walk or the thread has no such
// windows.
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    if (!lpfn)
        return FALSE;
    std::vector<HWND> windows;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        for (HWND hwnd : manager.TopLevel())
            if (Window* window = manager.Get(hwnd); window && !window->Destroying && window->ThreadId == dwThreadId)
                windows.push_back(hwnd);
    }
    for (HWND hwnd : windows)
        if (IsWindow(hwnd) && !lpfn(hwnd, lParam))
            return FALSE;
    return windows.empty() ? FALSE : TRUE;
}

// Returns the first match in the manager's top-level order. A null class or title matches
// anything; class names are compared without regard to case, titles exactly.
HWND WinUser::FindLocalWindow(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        // An integer class name is resolved once, before the loop. Find takes the class table's
        // lock while the window lock is held, so code holding the table's lock must not take the
        // window lock.
        auto cls = lpClassName && IS_INTRESOURCE(lpClassName) ? WinUser::WindowClass::Find(lpClassName) : nullptr;
        for (HWND hwnd : manager.TopLevel())
        {
            Window* window = manager.Get(hwnd);
            // Windows still being created or already being destroyed are not offered to callers.
            if (!window || !window->Created || window->Destroying)
                continue;
            if (lpClassName)
            {
                if (IS_INTRESOURCE(lpClassName) ? window->Class != cls
                                                : !window->Class || !SameText(window->Class->Name, lpClassName))
                    continue;
            }
            if (lpWindowName && window->Text != lpWindowName)
                continue;
            return hwnd;
        }
    }
    return nullptr;
}

// Looks among this process's windows first and asks other instances only after that. A class given
// as an atom is not passed on, because atoms are numbered by this process's own class table and
// mean nothing elsewhere.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    if (HWND local = WinUser::FindLocalWindow(lpClassName, lpWindowName))
        return local;
    if (lpClassName && IS_INTRESOURCE(lpClassName))
        return nullptr;
    return WinUser::InstanceChannel::Instance().FindRemote(lpClassName, lpWindowName);
}

// Returns whether the window was disabled before the call, not whether the call succeeded. The
// style changes under the lock; focus, capture and the message follow without it, so handlers that
// run then already see the new state.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    auto& manager = WindowManager::Instance();
    bool wasDisabled = false;
    bool changed = false;
    bool dropFocus = false;
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        if (!window)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (window->Style & WS_DISABLED) != 0;
        // Equal values mean a change: a disabled window being enabled (true and true) or an
        // enabled one being disabled (false and false). Comparing with FALSE first reduces any
        // nonzero bEnable to true.
        changed = wasDisabled == (bEnable != FALSE);
        if (bEnable)
            window->Style &= ~WS_DISABLED;
        else
            window->Style |= WS_DISABLED;
        dropFocus = !bEnable && manager.Focus == hWnd;
    }
    if (dropFocus)
        SetFocus(nullptr);
    // A disabled window must not go on receiving the captured mouse.
    if (!bEnable && GetCapture() == hWnd)
        ReleaseCapture();
    if (changed)
        SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own style bit only; a disabled parent does not count. An unknown handle
// reads as disabled.
BOOL IsWindowEnabled(HWND hWnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hWnd);
    return window && !(window->Style & WS_DISABLED) ? TRUE : FALSE;
}
