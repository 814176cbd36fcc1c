#pragma once
// Which X window has the keyboard focus, for the tests that run under a virtual X server. Xlib
// stays in XFocus.cpp (library qel_test_x11, built where Xlib is found).

#include <string>

namespace testing_support
{
// The name (WM_NAME) of the X window with the keyboard focus, once it is Wanted or after 10 s of
// wall time; "(none)" when no window has it, "(no display)" without a display.
std::string FocusedXWindowName(const std::string& Wanted);
} // namespace testing_support
