#pragma once
// The X server's screen as the program's tests read it (under xvfb-run): pictures of a part of the
// root window, written as PNG, the windows mapped on it, keys pressed on its keyboard and the
// pointer moved and clicked. Xlib stays in XScreen.cpp.

#include "gdi/RasterImage.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace screen_test
{
// What the X screen shows in the rectangle (clipped to the screen); an empty picture without a
// display.
gdi::RasterImage CaptureXScreen(int Left, int Top, int Width, int Height);
// The whole X screen.
gdi::RasterImage CaptureXScreen();
// The names (WM_NAME) of the X windows right under the root window that are mapped.
std::vector<std::string> MappedXWindowNames();
// Whether a mapped window right under the root window covers the whole screen (a full-screen
// picture, whatever it shows). False without a display.
bool MappedXWindowCoversScreen();
// Presses and lets go a key (an X key symbol name: "Next" is Page Down) on the X server, as a
// keyboard would: it goes to the window with the keyboard focus. False without a display.
bool PressXKey(const char* KeySymbol);
// Presses the keys in order and lets them go the other way round, as a hand does a chord
// ({"Alt_L", "Return"}: Alt+Enter). False without a display or for a symbol that names no key.
bool PressXKeys(std::initializer_list<const char*> KeySymbols);
// Moves the pointer to the point of the X screen and clicks its left button there, as a mouse
// would. False without a display.
bool ClickX(int X, int Y);
// Moves the pointer to the point of the X screen, as a mouse would. False without a display.
bool MovePointerX(int X, int Y);
// Writes a picture as PNG, making the folder; false when it could not be written.
bool SavePng(const gdi::RasterImage& Picture, const std::string& Path);
} // namespace screen_test
