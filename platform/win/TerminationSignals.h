#pragma once
// SIGINT (Ctrl+C in a terminal) and SIGTERM (kill) as a request to close the program, the way a
// task manager or the end of a session asks a windowed program to close: the window named here is
// posted WM_CLOSE, and the program closes as its own close command would. The signal handler only
// notes the request and writes a byte to a pipe (both safe in a handler); a thread of this module
// reads the pipe and posts the message. While no window is named the signals keep their default
// action and end the process.

#include "win/WindowTypes.h"

namespace WinUser
{
// The window that SIGINT and SIGTERM close from now on; null gives them their default action back.
void SetCloseOnSignalWindow(HWND hwnd);

// Whether a termination signal asked the program to close: nobody is there to answer questions.
bool CloseRequestedBySignal();
} // namespace WinUser
