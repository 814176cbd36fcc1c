#pragma once
// The program's command line. main passes argv to SetCommandLine once at start-up.

#include "vcl/System.h"

void SetCommandLine(int argc, const char* const* argv);
// Number of parameters after the program name.
int ParamCount();
// 0 = the program's file name (absolute); 1..ParamCount the parameters; "" out of range.
String ParamStr(int Index);
