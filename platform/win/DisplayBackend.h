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
struct BLENDFUNCTION; // of the drawing layer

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
    // The title a screen shows for a top-level window (task bar, window list): its window text.
    // Given after CreateSurface and again whenever the text changes.
    virtual void SetSurfaceTitle(HWND hwnd, const std::string& title) = 0;

    // A device context drawing into a top-level window's surface: logical (0,0) at origin, drawing
    // limited to clip minus the excluded rectangles (all in surface coordinates). Null when the
    // window has no surface.
    virtual HDC GetSurfaceDC(HWND topLevel, POINT origin, const RECT& clip, const std::vector<RECT>& excluded) = 0;
    virtual void ReleaseSurfaceDC(HWND topLevel, HDC hdc) = 0;
    // Shows what was drawn into a part of the surface (surface coordinates).
    virtual void Present(HWND topLevel, const RECT& area) = 0;
    // Fills a rectangle of a context with a brush (the default background erase).
    virtual void FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) = 0;

    // Printing a window tree into a caller's context (WM_PRINT): moves the context's origin by
    // offset and narrows its clip to clip (logical coordinates after the move) until the returned
    // scope ends. Null when the context is unknown.
    class ContextScope
    {
    public:
        virtual ~ContextScope() = default;
    };
    virtual std::unique_ptr<ContextScope> EnterContext(HDC hdc, POINT offset, const RECT& clip) = 0;

    // A layered window's own picture (UpdateLayeredWindow): size pixels of the source context
    // from sourceOrigin, premultiplied ARGB when the blend asks for per-pixel alpha, opaque
    // otherwise (and without a blend), scaled by the blend's constant alpha. The surface shows it
    // until the next one, and drawing through window contexts no longer reaches it. False when the
    // window has no surface or the source context is unknown.
    virtual bool SetLayeredPicture(HWND topLevel, HDC source, POINT sourceOrigin, SIZE size,
                                   const BLENDFUNCTION* blend) = 0;

    // The top-level window that has the keyboard: the active window (null when none of this
    // program's is). A screen with a keyboard focus of its own gives it to that window's surface
    // and keeps it there when other surfaces are shown or hidden.
    virtual void SetActiveSurface(HWND topLevel) { (void)topLevel; }

    // The mouse pointer: a cursor from the cursor table, or hidden.
    virtual void SetPointer(HCURSOR cursor, bool visible) = 0;

    // An alert sound (MessageBeep with its type); a backend without audio plays nothing.
    virtual void Beep(UINT type) { (void)type; }

    // The session's screen saver as this program may switch it: whether it may start while the
    // program runs. False from the getter when the backend has no switch (the window system then
    // keeps a model of its own). Switching never changes the user's desktop settings.
    virtual bool HasScreenSaverSwitch() const { return false; }
    virtual bool ScreenSaverAllowed() const { return true; }
    virtual void SetScreenSaverAllowed(bool allowed) { (void)allowed; }
};

// Installs the backend (null removes it). Surfaces of windows that exist already are made.
void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend);
std::shared_ptr<DisplayBackend> CurrentDisplayBackend();

// Brings a top-level window's surface in line with the window (bounds, visibility) and the
// stacking of all surfaces. Called by the window system after placement changes.
void SyncSurface(HWND hwnd);
void SyncSurfaceOrder();
// Tells the backend which top-level window is active. Called by the window system after every
// change of the active window.
void SyncActiveSurface(HWND topLevel);
// Gives a top-level window's text to its surface as its title. Called by the window system when
// a surface is made and when the text changes (WM_SETTEXT).
void SyncSurfaceTitle(HWND hwnd);
} // namespace WinDisplay
