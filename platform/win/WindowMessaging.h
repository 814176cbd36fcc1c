#pragma once
// Sending and posting window messages. A message sent to a window of another thread runs on that
// thread while the sender waits (and keeps running messages sent to it); a plain message (no
// pointers in its parameters) may go to a top-level window of another process.

#include "win/WindowTypes.h"

// Calls the window procedure and returns its result; 0 for a window that does not exist.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Puts the message in the queue of the window's thread. A null window posts to the calling
// thread. FALSE (ERROR_INVALID_WINDOW_HANDLE) for a window that does not exist.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls a window procedure kept from before a subclassing.
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// A message number unique to the name within the process (0xC000-0xFFFF).
UINT RegisterWindowMessage(LPCSTR lpString);
// The default handling of a message.
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

namespace WinUser
{
// Calls the window's current procedure on the calling thread (which must own the window).
LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts a message with the given cursor position; FALSE when the window does not exist.
BOOL PostWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt);
// Plugs the window system into the message queues (dispatch, owner lookup, key translation).
void InstallWindowHooks();
} // namespace WinUser
