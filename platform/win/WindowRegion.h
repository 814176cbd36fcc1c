#pragma once
// Window regions: the shape of a window (SetWindowRgn). Only the part of a window inside its
// region is drawn (every device context of the window and of its children is clipped to it, and
// a parent that clips its children excludes only that part) and takes the mouse (hit tests look
// through the rest to what lies below). The region belongs to the drawing layer, which tells the
// window layer how to read and free one (RegionAccess, installed when the drawing layer loads).

#include "win/WinTypes.h"

#include <functional>
#include <vector>

struct HRGN__;
using HRGN = HRGN__*;

// Gives the window the shape of the region, in window coordinates (null: its whole rectangle
// again). The window system owns the region from then on and frees it. With bRedraw the window
// and what lay under its old shape are repainted. 0 for an unknown window or region.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);

namespace WinUser
{
struct RegionAccess
{
    // The rectangles of a region (false for an unknown handle).
    std::function<bool(HRGN, std::vector<RECT>&)> Rects;
    // Frees a region the window system took over.
    std::function<void(HRGN)> Delete;
};
void SetRegionAccess(RegionAccess Access);

// The rectangles of a window's shape in window coordinates (its whole rectangle without a
// region); empty for an unknown window.
std::vector<RECT> WindowShape(HWND hwnd);

class Window;
// Lock held: the rectangles of a window's shape moved by offset (its whole rectangle without a
// region), and of its rectangle outside the shape (none without a region).
std::vector<RECT> ShapeRects(const Window& window, POINT offset);
std::vector<RECT> OutsideShape(const Window& window, POINT offset);
} // namespace WinUser
