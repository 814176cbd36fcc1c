#pragma once
// The process's window table: handles, the window tree with its z-order, and the active, focus
// and capture windows. Handles are never reused and carry the process id in their upper bits, so
// a handle of another process is told apart from a destroyed one of this process.

#include "win/Window.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace WinUser
{
class WindowManager
{
public:
    static WindowManager& Instance();

    // Guards every window's fields and the tables here. Recursive so that helpers can nest;
    // never held while a window procedure or the display backend runs.
    std::recursive_mutex& Lock() { return FLock; }

    // The root of all top-level windows and the parent of message-only windows.
    HWND Desktop() const { return FDesktop; }
    HWND MessageRoot() const { return FMessageRoot; }

    // Lock held: the window behind a live handle, or null. The desktop and message root count.
    Window* Get(HWND hwnd);
    // The window behind a live, created handle (not being destroyed is not required); null with
    // ERROR_INVALID_WINDOW_HANDLE otherwise. Takes the lock itself.
    std::shared_ptr<Window> Find(HWND hwnd);

    // Whether the handle was made by another process.
    static bool IsForeignHandle(HWND hwnd);
    static DWORD ProcessOfHandle(HWND hwnd);

    // Lock held: enters a new window as the topmost child of its parent.
    std::shared_ptr<Window> Add(HWND parent);
    // Lock held: takes a window out of its parent and the table.
    void Remove(HWND hwnd);

    // Lock held: moves a window in its parent's z-order. insertAfter is HWND_TOP, HWND_BOTTOM,
    // HWND_TOPMOST, HWND_NOTOPMOST or a sibling. Among top-level windows topmost windows stay
    // above the others and owned windows above their owner. True when the order changed.
    bool PlaceInZOrder(Window& window, HWND insertAfter);
    // Lock held: moves a window to another parent (at the top of its z-order band).
    void Reparent(Window& window, HWND newParent);

    // Lock held: geometry in screen coordinates.
    RECT ScreenRect(const Window& window);
    POINT ClientOrigin(const Window& window);
    // Lock held: the top-level window a window belongs to (itself when top-level).
    Window* TopLevelOf(Window& window);
    // Lock held: visible itself and all its ancestors.
    bool IsShown(const Window& window);
    // Lock held: whether ancestor is above window in the tree.
    bool IsAncestor(HWND ancestor, const Window& window);
    // Lock held: the top-level windows, topmost first.
    const std::vector<HWND>& TopLevel() { return Get(FDesktop)->Children; }
    // Lock held: window and all descendants, parents before children.
    void CollectSubtree(HWND hwnd, std::vector<HWND>& out);

    // Active, focus and capture windows of the process (null: none). Lock held.
    HWND Active = nullptr;
    HWND Focus = nullptr;
    HWND Capture = nullptr;

private:
    WindowManager();
    void Restack(std::vector<HWND>& siblings);

    std::recursive_mutex FLock; // guarded by FLock: FWindows, FNextId, Active, Focus, Capture and every window's fields
    std::unordered_map<HWND, std::shared_ptr<Window>> FWindows;
    HWND FDesktop = nullptr;
    HWND FMessageRoot = nullptr;
    ULONG_PTR FNextId = 1;
};
} // namespace WinUser
