// The program QELMorvik. QEL_DISPLAY=headless or QEL_DISPLAY=sdl chooses the display backend;
// without it SDL2 is used when a display is present.

#include "ProgramEntry.h"

#include "display/Display.h"
#include "vcl/SysUtilsParams.h"

// Font configuration keeps its caches for the life of the process; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    display::Start();
    const int Code = RunProgram();
    // The display's thread ends before exit finalises the libraries it draws with.
    display::Stop();
    return Code;
}
