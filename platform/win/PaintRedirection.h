#pragma once
// Painting a window into a context it did not choose (WM_PRINTCLIENT): while a redirection is in
// force on a thread, BeginPaint for that window hands out the given context over the whole client
// area, leaves the window's invalid area alone and erases nothing; EndPaint keeps the context.

#include "win/WindowTypes.h"

namespace WinUser
{
class PaintRedirection
{
public:
    PaintRedirection(HWND hwnd, HDC hdc);
    ~PaintRedirection();
    PaintRedirection(const PaintRedirection&) = delete;
    PaintRedirection& operator=(const PaintRedirection&) = delete;

    // The context BeginPaint of the window gets on this thread, or null.
    static HDC TargetOf(HWND hwnd);

private:
    HWND FWindow;
    HDC FPrevious;
};
} // namespace WinUser
