#pragma once
// The folder of the system's own programs, where the stand-alone help viewer "hh" lives: the
// folder that holds this library. HELP_VIEWER_NAME is the viewer's file name in it.

#include "win/WinTypes.h"

constexpr const char* HELP_VIEWER_NAME = "hh";

// Copies the folder (without a trailing '/') into lpBuffer; returns its length, or the size
// needed (with the terminating zero) when uSize is too small, or 0 when it cannot be found.
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
