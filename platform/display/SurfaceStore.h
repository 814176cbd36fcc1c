#pragma once
// The pictures of top-level windows: one Cairo image surface (ARGB32) per window, of the window's
// size, kept across moves and grown or shrunk (keeping the top-left content) on resizes. Device
// contexts draw into them through the drawing layer.

#include "win/WindowTypes.h"

#include "gdi/CairoHandles.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace display
{
class SurfaceStore
{
public:
    void Create(HWND hwnd, const RECT& screenRect);
    void Destroy(HWND hwnd);
    void SetBounds(HWND hwnd, const RECT& screenRect);
    void SetVisible(HWND hwnd, bool visible);

    HDC GetDC(HWND hwnd, POINT origin, const RECT& clip, const std::vector<RECT>& excluded);

    // Replaces the top-left part of a window's picture with ARGB pixels (rows top-down); the rest
    // becomes transparent. The picture is then the window's own (a layered window's): contexts
    // of the window draw into a scratch picture instead. False when the window has no surface.
    bool Put(HWND hwnd, const std::vector<std::uint32_t>& pixels, int width, int height);
    // Whether the window shows a picture given by Put; cleared when it stops being layered.
    bool HasOwnPicture(HWND hwnd);
    void ClearOwnPicture(HWND hwnd);

    // A copy of a part of a window's picture (window coordinates) as ARGB pixels, rows top-down.
    // False when the window has no surface.
    bool Copy(HWND hwnd, const RECT& area, std::vector<std::uint32_t>& pixels, int& width, int& height);
    // The screen rectangle and visibility of a window's surface.
    bool Bounds(HWND hwnd, RECT& screenRect, bool& visible);
    std::vector<HWND> Windows();

private:
    struct Entry
    {
        gdi::SurfacePtr Surface;
        RECT Rect;
        bool Visible = false;
        bool OwnPicture = false;
    };
    std::mutex FLock; // guarded by FLock: FEntries
    std::map<HWND, Entry> FEntries;
};

// Writes the part of a window's picture that covers the given window (a top-level window or a
// child of one) to a PNG file. False when it has no picture or the file cannot be written.
bool SaveWindowPng(SurfaceStore& store, HWND hwnd, const std::string& path);
} // namespace display
