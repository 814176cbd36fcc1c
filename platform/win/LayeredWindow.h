#pragma once
// Layered windows with a picture of their own: UpdateLayeredWindow gives a WS_EX_LAYERED
// top-level window its picture (per-pixel premultiplied alpha with ULW_ALPHA) and may move and
// size it in the same call. The display backend keeps the picture; what the window paints
// afterwards is not shown.

#include "win/WindowTypes.h"

struct BLENDFUNCTION; // of the drawing layer

constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// hdcDst is not used (there is one screen). pptDst and psize, when given, become the window's
// position and size; the picture is psize (else the window's size) pixels of hdcSrc from pptSrc
// (else (0, 0)). FALSE with ERROR_INVALID_PARAMETER for a window that is not a layered top-level
// window, for ULW_ALPHA without a blend and for ULW_COLORKEY (key colours are not supported).
BOOL UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF crKey,
                         BLENDFUNCTION* pblend, DWORD dwFlags);
