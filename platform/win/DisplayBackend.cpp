/*
 * Holds the installed display backend and keeps its surfaces in line with the top-level windows.
 * Each sync call takes its own reference to the backend, copies any window state it needs under
 * the window lock, and calls the backend after letting that lock go. Installing a backend replays
 * the state of the windows that already exist. Without a backend the sync calls do nothing.
 */
#include "win/DisplayBackend.h"

#include "win/Activation.h"
#include "win/WindowManager.h"

#include <mutex>

namespace WinDisplay
{
namespace
{
struct BackendSlot
{
    std::mutex Lock; // guarded by Lock: Backend
    std::shared_ptr<DisplayBackend> Backend;
};

BackendSlot& Slot()
{
    static auto* slot = new BackendSlot; // never destroyed: windows may be destroyed during exit
    return *slot;
}

struct SurfaceState
{
    bool Exists = false;
    RECT Rect;
    bool Visible = false;
    DWORD ExStyle = 0;
    std::string Title;
};

// Copies the state so that the backend can be called without the lock. For a handle the manager
// does not know, a child window or one not yet Created, Exists stays false and the other fields
// are not to be used. A minimized window counts as not visible.
SurfaceState StateOf(HWND hwnd)
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    SurfaceState state;
    WinUser::Window* window = manager.Get(hwnd);
    if (!window || window->Parent != manager.Desktop() || !window->Created)
        return state;
    state.Exists = true;
    state.Rect = window->Rect;
    state.Visible = window->IsVisibleFlag() && !window->Minimized;
    state.ExStyle = window->ExStyle;
    state.Title = window->Text;
    return state;
}
} // namespace

void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend)
{
    {
        std::lock_guard guard(Slot().Lock);
        Slot().Backend = backend;
    }
    if (!backend)
        return;
    std::vector<HWND> windows;
    {
        auto& manager = WinUser::WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        windows = manager.TopLevel();
    }
    for (HWND hwnd : windows)
    {
        // A window may have gone since the list was taken, so each one is looked up again.
        const SurfaceState state = StateOf(hwnd);
        if (!state.Exists)
            continue;
        backend->CreateSurface(hwnd, state.Rect, state.ExStyle);
        backend->SetSurfaceTitle(hwnd, state.Title);
        if (state.Visible)
            backend->SetSurfaceVisible(hwnd, true, state.ExStyle);
    }
    // Finds the backend through the slot filled above, and runs after the loop so that the
    // surfaces it orders exist.
    SyncSurfaceOrder();
    backend->SetActiveSurface(GetActiveWindow());
}

std::shared_ptr<DisplayBackend> CurrentDisplayBackend()
{
    std::lock_guard guard(Slot().Lock);
    // The returned reference keeps the backend alive for the caller even if another is installed
    // meanwhile.
    return Slot().Backend;
}

void SyncSurface(HWND hwnd)
{
    auto backend = CurrentDisplayBackend();
    if (!backend)
        return;
    const SurfaceState state = StateOf(hwnd);
    if (!state.Exists)
        return;
    backend->SetSurfaceBounds(hwnd, state.Rect);
    backend->SetSurfaceVisible(hwnd, state.Visible, state.ExStyle);
}

void SyncSurfaceTitle(HWND hwnd)
{
    auto backend = CurrentDisplayBackend();
    if (!backend)
        return;
    const SurfaceState state = StateOf(hwnd);
    if (state.Exists)
        backend->SetSurfaceTitle(hwnd, state.Title);
}

void SyncActiveSurface(HWND topLevel)
{
    if (auto backend = CurrentDisplayBackend())
        backend->SetActiveSurface(topLevel);
}

void SyncSurfaceOrder()
{
    auto backend = CurrentDisplayBackend();
    if (!backend)
        return;
    std::vector<HWND> order;
    {
        auto& manager = WinUser::WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        // The same visibility test as in StateOf, so minimized windows take no place in the
        // stacking.
        for (HWND hwnd : manager.TopLevel())
            if (WinUser::Window* window = manager.Get(hwnd); window && window->IsVisibleFlag() && !window->Minimized)
                order.push_back(hwnd);
    }
    backend->SetSurfaceOrder(order);
}
} // namespace WinDisplay
