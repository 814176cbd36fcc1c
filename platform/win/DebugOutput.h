#pragma once
// Debugger output. There is no debugger channel here: the text goes to the process's standard
// error, one call per line.

#include "win/WinTypes.h"

// Writes the text to standard error, followed by a line feed unless it ends with one. A null
// text writes nothing.
void OutputDebugString(LPCSTR lpOutputString);
