#pragma once
// Mouse pointers: the standard cursors (IDC_*), cursors a program registers under a resource
// name, a table of numbered slots, the current pointer and its show count. The display backend
// shows the current pointer.

#include "win/WindowTypes.h"

#include <cstdint>
#include <string>
#include <vector>

inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline LPCSTR IDC_NO = MAKEINTRESOURCE(32648);
inline LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline LPCSTR IDC_HELP = MAKEINTRESOURCE(32651);

// A standard cursor (hInstance null, IDC_* id) or one registered under the name; null with
// ERROR_RESOURCE_NAME_NOT_FOUND otherwise.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// Makes the cursor current; returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Raises or lowers the show count; the pointer shows while it is 0 or more. Returns the count.
int ShowCursor(BOOL bShow);

// An icon made from pixels; only 32-bit colour in one plane is taken (cPlanes 1, cBitsPixel 32):
// lpbXORbits holds nWidth x nHeight 0xAARRGGBB values, top row first. The AND mask, when given,
// has one bit a pixel, rows padded to 16 bits; a set bit makes its pixel transparent. Its picture
// is read through WinCursors::Image. Null with ERROR_INVALID_PARAMETER otherwise.
HICON CreateIcon(HINSTANCE hInstance, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel, const BYTE* lpbANDbits,
                 const BYTE* lpbXORbits);
// Frees an icon CreateIcon made; FALSE with ERROR_INVALID_HANDLE for any other handle.
BOOL DestroyIcon(HICON hIcon);

namespace WinCursors
{
// A cursor picture: 32-bit ARGB rows, top row first, with its hot spot.
struct CursorImage
{
    int Width = 0;
    int Height = 0;
    POINT HotSpot;
    std::vector<std::uint32_t> Pixels;
};

// The standard shape id (32512...) of a cursor, or 0 for a registered picture.
WORD StandardId(HCURSOR cursor);
// The picture of a registered cursor (null for standard ones).
const CursorImage* Image(HCURSOR cursor);

// Registers a cursor picture under a resource name for LoadCursor.
HCURSOR RegisterCursorResource(const std::string& name, CursorImage image);

// The numbered cursor table.
void SetSlot(int index, HCURSOR cursor);
HCURSOR GetSlot(int index);
} // namespace WinCursors
