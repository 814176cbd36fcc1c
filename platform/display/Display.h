#pragma once
// Choosing and installing the display backend at start-up. QEL_DISPLAY=headless or
// QEL_DISPLAY=sdl forces one; otherwise SDL2 is used when a display is there (DISPLAY or
// WAYLAND_DISPLAY set) and the headless backend when not, or when SDL2 cannot start on a screen
// (it offers a driver that draws into memory when the display cannot be reached).
// An SDL2 backend still installed when the process ends is stopped as it begins to end (at exit,
// before the libraries under SDL are finalised): its thread closes its windows, with the work
// queued before, while X and the GL driver are still whole.

#include "win/WindowTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace display
{
// Installs the backend chosen as above (once; later calls keep it). Returns its name.
std::string Start();
// Whether real windows are asked for: QEL_DISPLAY=sdl, or no QEL_DISPLAY and a display named.
// A program that must be seen checks this against what Start installed.
bool ScreenAsked();
// Installs a headless backend with the given screen size.
void UseHeadless(SIZE screen = SIZE{1920, 1080});
// Installs the SDL2 backend; false (and nothing installed) when SDL2 cannot start.
bool UseSdl();
// Removes the backend (windows keep working without pictures).
void Stop();

// Writes a window's picture (a top-level window or a part of one) to a PNG file.
bool SaveWindowImage(HWND hwnd, const std::string& path);
// The colour of a pixel of a window's picture as 0x00RRGGBB (window coordinates); false when it
// has no picture there.
bool WindowPixel(HWND hwnd, int x, int y, std::uint32_t& rgb);
// The same with the picture's alpha: 0xAARRGGBB, premultiplied.
bool WindowPixelArgb(HWND hwnd, int x, int y, std::uint32_t& argb);
} // namespace display
