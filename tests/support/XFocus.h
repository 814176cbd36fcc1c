#pragma once
// Which X window has the keyboard focus, for the tests that run under a virtual X server. Xlib
// stays in XFocus.cpp (library qel_test_x11, built where Xlib is found).

#include <string>
#include <sys/types.h>

namespace testing_support
{
// The name (WM_NAME) of the X window with the keyboard focus, once it is Wanted or after 10 s of
// wall time and the time the machine withheld meanwhile from the process whose windows are waited
// for (Program; 0: this process); "(none)" when no window has it, "(no display)" without a display.
std::string FocusedXWindowName(const std::string& Wanted, pid_t Program = 0);
} // namespace testing_support
