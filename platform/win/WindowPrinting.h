#pragma once
// Drawing a window into a given device context (a bitmap's, for a picture of a control): the
// default handling of WM_PRINT and WM_PRINTCLIENT. Needs a display backend to move and clip the
// context for children; without one only the window itself is drawn.

#include "win/WindowTypes.h"

namespace WinUser
{
// WM_PRINT: with PRF_CHECKVISIBLE nothing for a hidden window; PRF_ERASEBKGND sends
// WM_ERASEBKGND and PRF_CLIENT WM_PRINTCLIENT with the context; PRF_CHILDREN prints every
// visible child (bottom first) at its place, limited to its rectangle; PRF_OWNED prints the
// visible windows it owns at their place relative to it. There is no frame, so PRF_NONCLIENT
// adds nothing.
void PrintWindowTree(HWND hwnd, HDC hdc, LPARAM flags);
// WM_PRINTCLIENT: the window's own WM_PAINT, sent with the context as wParam, drawn into the
// context (BeginPaint hands it out) without touching the window's invalid area.
void PrintClient(HWND hwnd, HDC hdc);
} // namespace WinUser
