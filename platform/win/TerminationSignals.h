#pragma once
// SIGINT (Ctrl+C in a terminal) and SIGTERM (kill) as a request to close the program, the way a
// task manager or the end of a session asks a windowed program to close: the window named here is
// posted WM_CLOSE, and the program closes as its own close command would. The signal handler only
// notes the request and writes a byte to a pipe (both safe in a handler); a thread of this module
// reads the pipe and posts the message. While no window is named the signals keep their default
// action and end the process.
//
// The screen going away under the program (its X server ended with the session) asks for the
// same close: the display layer reports it, and the window named here is posted WM_CLOSE as for a
// signal. Nobody is there to answer or even to see a window any more: modal windows return at
// once and the program ends without waiting for the display's thread.

#include "win/WindowTypes.h"

namespace WinUser
{
// The window that SIGINT and SIGTERM close from now on; null gives them their default action back.
void SetCloseOnSignalWindow(HWND hwnd);

// Whether a termination signal or the loss of the screen asked the program to close: nobody is
// there to answer questions.
bool CloseRequestedBySignal();

// Reported by the display layer, once, from any thread, when its screen is gone for good: the
// window named by SetCloseOnSignalWindow is asked to close as on a signal (while none is named,
// the program goes on without a screen and ends on its own ways).
void ReportDisplayLost();

// Whether the screen is gone: nothing shown can be seen or answered.
bool DisplayLost();
} // namespace WinUser
