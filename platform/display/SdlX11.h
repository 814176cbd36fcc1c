#pragma once
// What the SDL backend does on SDL's X11 driver beyond SDL's own interface.
//
// An event sent to a window that is destroyed before the server gets to the send (SDL wakes a
// thread waiting in SDL so, from the thread that queued an event; the backend's thread never
// waits in SDL, so SDL sends none now, but the backend sends button releases) has the server
// answer BadWindow, and Xlib's default handler would end the process for it.
//
// When the X server ends under the program (the session ends, the display dies) Xlib calls its
// fatal-error handler on the thread that noticed and then exits the process from there, running
// the exit handlers while the program's other threads go on using what they destroy.
//
// SDL's X11 driver lets go of every pointer grab when it handles the pointer entering a window or
// a keyboard focus change, also the grab X gives the window a button was pressed on: the release
// then goes to whatever is under the pointer, often no window of SDL's, and SDL takes the button
// for held and drops the next press.

#include <cstdint>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace display
{
// Whether SDL runs on its X11 driver.
bool SdlOnX11();

// Puts a handler in front of the one installed now (SDL's): a BadWindow answer to a send of an
// event is dropped (the event is lost with its window), every other error goes on to the handler
// before. Call on the thread that started SDL video, after
// that; calling again keeps one handler.
void DropLostWakeUpErrors();

// Makes the loss of the X server a report instead of an exit: the first thread to notice it calls
// lost (once in the process), and every thread that notices it stops there for good, since Xlib
// would exit the process as soon as the handler returned. Only the display's own thread talks to
// X, so it is the one that stops. Call before SDL video starts, so that an end while SDL connects
// is reported too: Xlib puts its own handler in at its first connection only where none is set,
// and SDL sets none.
void ReportLostServer(void (*lost)());

// The socket of the connection SDL reads the X server's events from (its windows'), for a wait on
// it beside other files; -1 without an X11 window. read: whether Xlib holds events it has read
// from the socket already (a round trip reads those that came before its answer), which a wait on
// the socket does not see. Call on the thread of SDL's events.
int XEventSocket(SDL_Window* window, bool& read);

// Tells SDL that a mouse button (SDL's number) was let go over its window, as the X server tells
// it: SDL takes the button for released. A release SDL has had already changes nothing. Call on
// the thread of SDL's events.
void SendButtonRelease(SDL_Window* window, std::uint8_t button, int screenX, int screenY);

// Where on the screen a mouse button went down or up, from the X event SDL passes on whole (a
// window system message) just before its own: SDL's button events carry no point of their own (a
// press is placed where SDL saw the pointer last, in the window it takes it to be in), and the
// server's pointer of now may be far on by the time the event is handled. False for other events.
bool XButtonRootPoint(const SDL_SysWMmsg& message, int& screenX, int& screenY);

// Where the pointer is on the screen and which buttons (SDL's mask) are held, as the X server of
// the window says now. SDL's own answer is one it kept from its last look when the pointer was
// put somewhere with no device moving it (a remote desktop, a test driver). False when the
// server cannot tell.
bool PointerOnScreen(SDL_Window* window, int& screenX, int& screenY, std::uint32_t& buttons);
} // namespace display
