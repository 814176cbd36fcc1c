#pragma once
// The class library's plain message box of the start-up refusals. The text always goes to the
// standard error stream as well, so that a refused start can be told apart in scripts and
// without a display; on a real display the box is shown modally until it is answered.

#include "vcl/System.h"

void ShowPlainMessageBox(const String& Text);
// How the class library shows an exception that ended the start or the message loop: its message,
// given a full stop when it ends in a character above '.', in the same box (and on standard error).
void ShowExceptionMessageBox(const String& Message);
