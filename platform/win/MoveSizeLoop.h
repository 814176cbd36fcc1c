#pragma once
// The modal loop that moves or sizes a window with the mouse (WM_SYSCOMMAND SC_MOVE/SC_SIZE and
// the caption drag 0xF012). It captures the mouse, sends WM_ENTERSIZEMOVE, follows each mouse
// move with WM_MOVING/WM_SIZING and a SetWindowPos (so WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
// WM_MOVE, WM_SIZE; a new size stays within the window's WM_GETMINMAXINFO tracking limits), ends on the left button's release (Enter too; Escape puts the window back)
// and sends WM_EXITSIZEMOVE. Other messages are dispatched meanwhile. A drag asked for by a press
// whose release the thread has already taken does not start.

#include "win/WindowMinMax.h"

namespace WinUser
{
class MoveSizeLoop
{
public:
    // command: the WM_SYSCOMMAND wParam; its low four bits give the edge (WMSZ_*) of a resize.
    // cursor: the WM_SYSCOMMAND lParam, the pointer's screen position when a press started it
    // (0: the position of the last mouse message routed).
    MoveSizeLoop(HWND hwnd, WPARAM command, LPARAM cursor);
    void Run();

private:
    RECT Track(POINT pt) const;

    HWND FWindow;
    bool FMove;
    WPARAM FEdge; // the command's low bits: a resize's edge, HTCAPTION for a drag by the mouse
    POINT FStart;
    RECT FStartRect;
    MINMAXINFO FLimits{};
};
} // namespace WinUser
