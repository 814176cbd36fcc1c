#pragma once
// Keyboard and mouse: virtual-key codes, the key and cursor state, mouse tracking, and the entry
// points through which a display backend (or a test) feeds input in. Injected input is routed on
// the thread of the window it goes to, when that thread next retrieves messages and no message
// posted to it waits (input comes after posted messages): mouse input to the capture window or the
// window under the cursor (after WM_NCHITTEST and WM_SETCURSOR), key input to the focus window (or
// the active window as system keys).

#include "win/WindowTypes.h"

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_F24 = 0x87;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;

// State of a key as of the message being handled: high bit down, low bit toggled.
SHORT GetKeyState(int nVirtKey);
// State of a key now.
SHORT GetAsyncKeyState(int vKey);

BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the pointer; the windows under it get the mouse move.
BOOL SetCursorPos(int X, int Y);

UINT GetDoubleClickTime();

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT
{
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// Asks for WM_MOUSELEAVE when the pointer leaves the window's client area (TME_LEAVE; hover is
// not supported).
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);

namespace WinInput
{
enum class MouseButton
{
    Left,
    Right,
    Middle
};

// Pointer at a screen position.
void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down);
// Wheel turn in WHEEL_DELTA units per notch, positive away from the user; WM_MOUSEWHEEL goes to
// the window under the cursor (or the capture), which hands it on to its parent when it does not
// use it.
void InjectMouseWheel(int delta);
// A key; VK_CONTROL, VK_SHIFT and VK_MENU mean the left key, VK_R* the right one.
void InjectKey(UINT vk, bool down);

// TranslateMessage: posts WM_CHAR/WM_SYSCHAR for a key that gives a character.
BOOL TranslateKeyMessage(const MSG& msg);

// The pointer position as of the last mouse input routed to a window (what the messages being
// handled saw), as GetKeyState is to GetAsyncKeyState.
POINT RoutedCursorPos();

// The MK_* flags of the current key and button state.
WPARAM MouseKeyFlags();
} // namespace WinInput
