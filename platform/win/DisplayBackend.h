#pragma once
// What the window system needs of a screen. The display layer implements this interface and
// installs it at start-up; without one, windows still work (geometry, messages, input injected
// through WinInput) but have no surfaces, and GetDC/BeginPaint give no device context.
//
// Every top-level window that is not message-only has a surface of its screen rectangle's size.
// Calls come from the threads that own the windows, never with the window lock held; a backend
// that calls back into the window system (input) may do so from any thread.

#include "win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct HBRUSH__;
using HBRUSH = HBRUSH__*;

namespace WinDisplay
{
class DisplayBackend
{
public:
    virtual ~DisplayBackend() = default;

    virtual std::string Name() const = 0;
    // The size of the one monitor.
    virtual SIZE ScreenSize() const = 0;

    // Surfaces of top-level windows.
    virtual void CreateSurface(HWND hwnd, const RECT& screenRect, DWORD exStyle) = 0;
    virtual void DestroySurface(HWND hwnd) = 0;
    // A new screen rectangle; the surface keeps what it can of its picture.
    virtual void SetSurfaceBounds(HWND hwnd, const RECT& screenRect) = 0;
    virtual void SetSurfaceVisible(HWND hwnd, bool visible, DWORD exStyle) = 0;
    // The stacking of the visible top-level windows, topmost first.
    virtual void SetSurfaceOrder(const std::vector<HWND>& topFirst) = 0;

    // A device context drawing into a top-level window's surface: logical (0,0) at origin, drawing
    // limited to clip minus the excluded rectangles (all in surface coordinates). Null when the
    // window has no surface.
    virtual HDC GetSurfaceDC(HWND topLevel, POINT origin, const RECT& clip, const std::vector<RECT>& excluded) = 0;
    virtual void ReleaseSurfaceDC(HWND topLevel, HDC hdc) = 0;
    // Shows what was drawn into a part of the surface (surface coordinates).
    virtual void Present(HWND topLevel, const RECT& area) = 0;
    // Fills a rectangle of a context with a brush (the default background erase).
    virtual void FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) = 0;

    // The mouse pointer: a cursor from the cursor table, or hidden.
    virtual void SetPointer(HCURSOR cursor, bool visible) = 0;
};

// Installs the backend (null removes it). Surfaces of windows that exist already are made.
void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend);
std::shared_ptr<DisplayBackend> CurrentDisplayBackend();

// Brings a top-level window's surface in line with the window (bounds, visibility) and the
// stacking of all surfaces. Called by the window system after placement changes.
void SyncSurface(HWND hwnd);
void SyncSurfaceOrder();
} // namespace WinDisplay
