#pragma once
// The HTML help control: one entry point that opens help windows. This system installs no help
// control of its own, so by default there is none and help goes to the stand-alone viewer (see
// HelpViewerFolder.h). A layer or a test may install an in-process control.

#include "win/WinTypes.h"

constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_CLOSE_ALL = 0x0012;
constexpr UINT HH_INITIALIZE = 0x001C;
constexpr UINT HH_UNINITIALIZE = 0x001D;

// Returns the help window it opened for HH_DISPLAY_TOC (null when it opened none); for
// HH_INITIALIZE it writes a cookie through dwData (a DWORD*), which HH_UNINITIALIZE takes back.
using HTMLHELPPROC = HWND (*)(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);

namespace HtmlHelpControl
{
// Installs the process's help control (null removes it).
void Install(HTMLHELPPROC proc);

// The installed help control, or null.
HTMLHELPPROC Load();
} // namespace HtmlHelpControl
