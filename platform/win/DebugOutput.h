#pragma once
// Debugger output. The text reaches a debugger only: while one traces the process (gdb, strace)
// it goes to standard error, one call per line; otherwise it goes nowhere, so that a terminal
// stays quiet. What tells the user that something is wrong goes to standard error always.

#include "win/WinTypes.h"

// Whether a debugger (any tracer) is attached to the process.
BOOL IsDebuggerPresent();

// Writes the text, followed by a line feed unless it ends with one, to standard error while a
// debugger is attached. A null text writes nothing.
void OutputDebugString(LPCSTR lpOutputString);

// Writes the text, followed by a line feed unless it ends with one, to standard error in one
// write: for what is wrong (a file that cannot be read, settings that cannot be stored). A null
// text writes nothing.
void WriteErrorLine(LPCSTR text);
